// Gallery pages of the mixer window's classic content on a simulated KIV 16, with classic
// sections and plain strips from the test factory: as it opens with the mic and DAW strips,
// and with the system section open and one pair linked.

#include "tests/ui/gallery/Gallery.h"
#include "tests/ui/panels/ClassicTestFactory.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "modules/utility/FlexItemAnimator.h"
#include "ui/panels/ChannelStripContainer.h"
#include "ui/panels/ClassicWindowContent.h"

namespace
{
/** The classic content, taken out of its (hidden) window onto the page; it draws in its own look. */
struct ClassicContentPage : juce::Component
{
    ClassicContentPage()
        : kiv ((panelstests::useOwnSimulationFolder(), "kiv16")), factory (*kiv.device, panelstests::TestStripFactory::kiv16)
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        descriptor = kiv.definition->getWindowDescriptors().at (0);
        window = std::make_unique<ConsoleWindow> (*kiv.device, factory, nullptr, 0, 0, descriptor, nullptr);
        window->setVisible (false);
        content = &dynamic_cast<ClassicWindowContent&> (window->getWindowContent());
        window->clearContentComponent();
        addAndMakeVisible (content);
    }

    ~ClassicContentPage() override
    {
        removeChildComponent (content);
        window.reset();
    }

    void resized() override { content->setBounds (getLocalBounds()); }

    panelstests::ConnectedInterface kiv;
    panelstests::ClassicTestFactory factory;
    WindowDescriptor descriptor;
    std::unique_ptr<ConsoleWindow> window;
    ClassicWindowContent* content = nullptr;
};

std::unique_ptr<juce::Component> classicPage (bool systemOpen)
{
    auto page = std::make_unique<ClassicContentPage>();
    auto& content = *page->content;
    content.setGroupVisible (WindowContent::analogueInputs, true);
    content.setGroupVisible (WindowContent::dawInputs, true);
    if (systemOpen)
    {
        page->kiv.input (2).setChannelMode (InputChannelModel::linkedLeft);
        content.setGroupVisible (WindowContent::systemSection, true);
        utility::FlexItemAnimator::getInstance()->stopAll (true);
        for (auto& [key, container] : content.getStrips())
            container->getAnimator().cancelAllAnimations (true);
    }

    const int systemWidth = systemOpen ? panelstests::ClassicTestFactory::systemWidth : 0;
    page->setSize (juce::jmin (1600, content.getNaturalWidth() + systemWidth), content.getContentHeight());
    return page;
}
} // namespace

GALLERY_PAGE ("panels/classic-mixer-kiv16", [] (gallery::Context&) { return classicPage (false); })
GALLERY_PAGE ("panels/classic-mixer-kiv16-system-open", [] (gallery::Context&) { return classicPage (true); })
