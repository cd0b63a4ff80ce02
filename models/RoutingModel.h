#pragma once

#include "device/UacXUTessmarRoutingMatrix.h"
#include "models/ModelListenerList.h"
#include "products/RoutingSource.h"
#include "products/RoutingSourceEntry.h"

#include <vector>

class ProductRoutingDefinition;

/** The source of one stereo output pair of a routing-matrix unit (51 or 52): one source
    for both outputs (stereo) or one each. Every change is written to the unit through the
    product's routing arithmetic and told to the listeners at once. */
class RoutingModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void routingChanged (RoutingModel* model) = 0;
    };

    /** Writes the pair's default routing. */
    RoutingModel (UacLib::UacExtensionUnit* unit, int leftOutput, int rightOutput, const ProductRoutingDefinition& definition);

    /** One source for both outputs. */
    void setSource (int type, int index);

    /** A source for each output. */
    void setSources (int leftType, int leftIndex, int rightType, int rightIndex);

    /** The unit's default source of the left output, for both. */
    void resetToDefault();

    /** The left output's source: the pair's while stereo. */
    const QoroTypes::RoutingSource& getSource() const noexcept { return leftSource; }
    const QoroTypes::RoutingSource& getRightSource() const noexcept { return rightSource; }
    bool isStereo() const noexcept { return stereo; }

    int getLeftOutput() const noexcept { return leftOutput; }
    int getRightOutput() const noexcept { return rightOutput; }
    int getUnitId() const noexcept;

    /** The value last written for the left output. */
    int getLastLeftValue() const noexcept { return lastLeftValue; }

    int getOutputKind() const;
    bool isOutputKind1() const { return getOutputKind() == 1; }
    const RoutingSourceEntry& getSourceEntry (const QoroTypes::RoutingSource& source) const;
    const std::vector<RoutingSourceEntry>& getSourceList() const;

    /** Adds a listener once, then tells every listener that the routing changed. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void apply (const QoroTypes::RoutingSource& left, const QoroTypes::RoutingSource& right, bool isStereo);
    int valueFor (const QoroTypes::RoutingSource& source, int output) const;

    UacLib::UacExtensionUnit* unit;
    UacLib::UacXUTessmarRoutingMatrix controls;
    const ProductRoutingDefinition& definition;
    bool stereo = true;
    QoroTypes::RoutingSource leftSource, rightSource;
    int leftOutput, rightOutput;
    int lastLeftValue = -1;
    ModelListenerList<Listener> listeners;
};
