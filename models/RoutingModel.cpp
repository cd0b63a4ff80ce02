/*
 * Turns the chosen sources of an output pair into routing values and sends them to the unit. The
 * setters and the reset all end in apply, which stores the sources, asks the product definition
 * for each output's value, writes both and then notifies, so listeners already see the new state.
 */
#include "models/RoutingModel.h"

#include "products/ProductRoutingDefinition.h"

RoutingModel::RoutingModel (UacLib::UacExtensionUnit* u, int left, int right, const ProductRoutingDefinition& d)
    : unit (u), definition (d), leftOutput (left), rightOutput (right)
{
    resetToDefault();
}

int RoutingModel::getUnitId() const noexcept
{
    // Without a unit the id is 0, and the definition is still asked for defaults and values with
    // it.
    return unit != nullptr ? unit->getId() : 0;
}

int RoutingModel::valueFor (const QoroTypes::RoutingSource& source, int output) const
{
    return definition.getRoutingValue (source.type, source.index, output, ! stereo, (std::uint8_t) getUnitId());
}

void RoutingModel::apply (const QoroTypes::RoutingSource& left, const QoroTypes::RoutingSource& right, bool isStereo)
{
    leftSource = left;
    rightSource = right;
    // Must be stored before valueFor runs, because valueFor passes the stereo flag on to the
    // definition.
    stereo = isStereo;

    const auto leftValue = valueFor (leftSource, leftOutput);
    const auto rightValue = valueFor (rightSource, rightOutput);
    lastLeftValue = leftValue;

    // Without a unit only the writes are dropped; the sources, the left value and the notification
    // stay.
    if (unit != nullptr)
    {
        controls.setRoute (unit, leftOutput, leftValue);
        controls.setRoute (unit, rightOutput, rightValue);
    }

    listeners.call ([this] (Listener& l) { l.routingChanged (this); });
}

void RoutingModel::setSource (int type, int index)
{
    apply ({ type, index }, { type, index }, true);
}

void RoutingModel::setSources (int leftType, int leftIndex, int rightType, int rightIndex)
{
    // Equal sources still count as separate ones: setSources (1, 2, 1, 2) leaves isStereo false.
    apply ({ leftType, leftIndex }, { rightType, rightIndex }, false);
}

void RoutingModel::resetToDefault()
{
    const auto source = definition.getDefaultSource (leftOutput, (std::uint8_t) getUnitId());
    apply (source, source, true);
}

int RoutingModel::getOutputKind() const
{
    return definition.getOutputKind (leftOutput);
}

const RoutingSourceEntry& RoutingModel::getSourceEntry (const QoroTypes::RoutingSource& source) const
{
    return definition.findSource (source);
}

const std::vector<RoutingSourceEntry>& RoutingModel::getSourceList() const
{
    return definition.getSources();
}

void RoutingModel::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add (listener);
    listeners.call ([this] (Listener& l) { l.routingChanged (this); });
}

void RoutingModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}
