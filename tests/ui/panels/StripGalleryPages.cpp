// Gallery pages of the mixer strips: preamp strips, mono, stereo and talkback strips and a
// strip container, on the models of a simulated KIV 16 (talkback on KIV 8), their meters at
// rest on levels the interface holds.

#include "tests/support/StillMeters.h"
#include "tests/ui/gallery/Gallery.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/panels/ModernChannelStripContainer.h"
#include "ui/panels/StereoInputControlComponent.h"
#include "ui/widgets/IlluminatedButton.h"

#include <cstdlib>

namespace
{
/** Runs every button's colour fade to its end, so lit buttons show lit. */
void finishButtonFades (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* button = dynamic_cast<IlluminatedButton*> (child))
            for (int step = 0; step < 10; ++step)
                button->timerCallback();
        finishButtonFades (*child);
    }
}

/** A page whose interface outlives the board with the strips on it. */
struct InterfacePage : juce::Component
{
    InterfacePage (const std::string& model, int width, int height)
        : kiv ((panelstests::useOwnSimulationFolder(), model)), board (width, height)
    {
        addAndMakeVisible (board);
        setSize (width, height);
    }

    template <class C>
    C& place (std::unique_ptr<C> c, juce::Rectangle<int> bounds)
    {
        return board.add (std::move (c), bounds);
    }

    /** The strips done: buttons lit as they end their fades, meters at rest on held levels. */
    void finish()
    {
        finishButtonFades (*this);
        testsupport::holdMixerLevels (kiv.serial, kiv.mixer());
        testsupport::settleMeters (kiv.mixer(), *this);
    }

    panelstests::ConnectedInterface kiv;
    gallery::Board board;
};
} // namespace

GALLERY_PAGE ("panels/strips", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto page = std::make_unique<InterfacePage> ("kiv16", 720, 660);
    auto& kiv = page->kiv;
    kiv.inputControl().setParameter (InputControlModel::phantomPower, 0, 1);
    kiv.inputControl().setParameter (InputControlModel::preampGain, 0, 30 * 256);
    kiv.inputControl().poll();
    kiv.input (0).setMute (true);
    kiv.input (0).setNodeGain (0, -6.0);
    kiv.input (1).setSolo (true, false);

    page->place (kiv.factory->createChannelStrip (0, true, kiv.input (0), nullptr), { 10, 10, 100, 640 });
    page->place (kiv.factory->createChannelStrip (0, true, kiv.input (2), &kiv.input (3)), { 120, 10, 200, 640 });
    page->place (kiv.factory->createChannelStrip (0, false, kiv.input (9), nullptr), { 330, 10, 100, 640 });
    page->place (kiv.factory->createTalkbackStrip (0, true, kiv.input (4)), { 440, 10, 100, 640 });
    page->place (kiv.factory->createTalkbackStrip (1, true, kiv.input (5)), { 550, 10, 100, 640 });
    page->finish();
    return page;
})

GALLERY_PAGE ("panels/preamps-and-container", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto page = std::make_unique<InterfacePage> ("kiv8", 460, 740);
    auto& kiv = page->kiv;
    page->place (std::make_unique<InputControlComponent> (&kiv.inputControl(), 0, 2), { 10, 10, 100, 70 });
    page->place (std::make_unique<StereoInputControlComponent> (&kiv.inputControl(), 2, 0), { 120, 10, 200, 70 });

    auto container = std::make_unique<ModernChannelStripContainer> (0, kiv.input (4), &kiv.input (5),
                                                                    kiv.device->getMonitorControllerModel(), *kiv.factory,
                                                                    std::function<void()> {}, true, true);
    page->place (std::move (container), { 10, 90, 200, 640 });
    page->finish();
    return page;
})
