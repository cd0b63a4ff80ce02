#pragma once

// What the master- and monitor-section tests share: a window content that records what the
// sections ask of it, a rack product with function keys (with or without alternative
// speakers), and settling the section's animations.

#include "modules/utility/FlexItemAnimator.h"
#include "products/FunctionKeysDefinitionBase.h"
#include "products/KivRackProductDefinition.h"
#include "products/RoutingDefinitionBase.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/MixMasterComponent.h"
#include "ui/panels/WindowContent.h"
#include "ui/panels/WindowContentListenerList.h"

#include <map>
#include <vector>

namespace panelstests
{
/** Runs every layout batch, title fade and size animation of the section to its end. */
inline void settle (MasterSectionComponent& section)
{
    for (int i = 0; i < section.getNumStrips(); ++i)
        if (auto* strip = dynamic_cast<MixMasterComponent*> (section.getStrip (i)))
        {
            for (int step = 0; step < 20 && strip->getLayoutAnimator().isTimerRunning(); ++step)
                strip->getLayoutAnimator().timerCallback();
            for (int step = 0; step < 12 && strip->isTimerRunning(); ++step)
                strip->timerCallback();
        }
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    utility::FlexItemAnimator::getInstance()->stopAll (true);
}

/** The modern content's groups (0 to 2, 4 and 5), kept as flags; every setGroupVisible is
    recorded and told to the listeners. */
struct RecordingContent : WindowContent
{
    void showLoadPresetPage() override {}
    void showSavePresetPage() override {}
    void saveState (juce::XmlElement&) override {}
    void restoreState (const juce::XmlElement&) override {}
    void showTalkbackChannels() override {}
    int getMinimumWidth() override { return 0; }
    int getMaximumWidth() override { return 1800; }
    int getContentHeight() override { return 653; }

    bool setGroupVisible (int group, bool visible) override
    {
        calls.push_back ({ group, visible });
        auto it = groups.find (group);
        if (it == groups.end())
            return false;
        it->second = visible;
        listeners.callGroupVisibilityChanged();
        return true;
    }

    bool isGroupVisible (int group) override
    {
        auto it = groups.find (group);
        return it != groups.end() && it->second;
    }

    void addListener (WindowContentListener* l) override { listeners.add (l); }
    void removeListener (WindowContentListener* l) override { listeners.remove (l); }

    struct Call
    {
        int group;
        bool visible;
        bool operator== (const Call& o) const { return group == o.group && visible == o.visible; }
    };

    std::map<int, bool> groups { { 0, true }, { 1, true }, { 2, true }, { 4, false }, { 5, false } };
    std::vector<Call> calls;
    WindowContentListenerList listeners;
};

inline std::ostream& operator<< (std::ostream& os, const RecordingContent::Call& c)
{
    return os << "{group " << c.group << ", " << (c.visible ? "shown" : "hidden") << "}";
}

/** The KIV 16's routing with the alternative speakers left out of its sources. */
class RackRoutingWithoutAltSpeakers : public ProductRoutingDefinition
{
public:
    RackRoutingWithoutAltSpeakers()
    {
        for (const auto& entry : rack().getSources())
            if (entry.source.type != altSpeakersType)
                sources.push_back (entry);
    }

    const QoroTypes::RoutingSource& getDefaultSource (int output, std::uint8_t unitId) const override
    {
        return rack().getDefaultSource (output, unitId);
    }

    int getRoutingValue (int type, int index, int output, bool mono, std::uint8_t unitId) const override
    {
        return rack().getRoutingValue (type, index, output, mono, unitId);
    }

    int getTalkbackCode (int inputRow) const override { return rack().getTalkbackCode (inputRow); }
    int getOutputKind (int output) const override { return rack().getOutputKind (output); }
    const std::vector<RoutingSourceEntry>& getSources() const override { return sources; }

    const RoutingSourceEntry& findSource (const QoroTypes::RoutingSource& source) const override
    {
        for (const auto& entry : sources)
            if (entry.source == source)
                return entry;
        return RoutingDefinitionBase::getInvalidEntry();
    }

private:
    static constexpr int altSpeakersType = 2;
    static const ProductRoutingDefinition& rack() { return KivRackProductDefinition::instance().getRoutingDefinition(); }

    std::vector<RoutingSourceEntry> sources;
};

/** The KIV 16 with a number of function keys of the test's choosing, each free to take any
    function, and with or without its alternative speakers. */
class KeyedRack : public ProductDefinitionBase
{
public:
    explicit KeyedRack (int numKeys, bool altSpeakers = true)
        : ProductDefinitionBase (constants(), parts (keys, altSpeakers)), keys (numKeys)
    {
    }

    std::unique_ptr<ProductFactory> createFactory (TessmarInterface&) const override { return {}; }

private:
    struct Keys : FunctionKeysDefinitionBase
    {
        explicit Keys (int n) : FunctionKeysDefinitionBase ({ true, n, -1, {} }) {}
    };

    static Constants constants()
    {
        const auto& rack = KivRackProductDefinition::instance();
        return { "KIV 16", rack.getProductId(), 1, SupportPage::supportSite, true, false, false,
                 rack.getFirstDigitalInput(), rack.getNumOpticalInputs(), 2, true, 22, true, true };
    }

    static Parts parts (const Keys& functionKeys, bool altSpeakers)
    {
        static const std::vector<Command> noCommands;
        static const RackRoutingWithoutAltSpeakers withoutAltSpeakers;
        const auto& rack = KivRackProductDefinition::instance();
        const ProductRoutingDefinition& routing = altSpeakers ? rack.getRoutingDefinition() : withoutAltSpeakers;
        return { rack.getChannelLayoutDefinition(), routing, &functionKeys, rack.getWindowDescriptors(), noCommands };
    }

    const Keys keys; // the base keeps a pointer to it; it is used only after construction
};
} // namespace panelstests
