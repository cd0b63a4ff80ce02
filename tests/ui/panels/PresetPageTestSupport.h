#pragma once

// What the preset-page and control-panel tests share: a simulated interface with its own
// preset folder, the answers of the message box and the file dialogue, captured
// announcements, the three places the pages live (over a KIV 8 mixer content, over the
// KIV 4 panel in its main window, as the KIV 4 preset-manager window's whole content), and
// clicks with a click count.

#include "app/presets/PresetStore.h"
#include "tests/app/presets/PresetFolder.h"
#include "tests/products/ConnectedProduct.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedOnDesktop.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "tests/ui/panels/TestStripFactory.h"
#include "ui/panels/FileManagementComponent.h"
#include "ui/panels/FixedSizeWindow.h"
#include "ui/panels/KivSystemComponent.h"
#include "ui/panels/PresetFileChooser.h"
#include "ui/panels/PresetMessageBox.h"
#include "ui/panels/PresetModel.h"
#include "ui/panels/Serializable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace presetpagetests
{
/** A window around a content it does not own: closing it is recorded, not done. */
struct TestWindow : juce::DocumentWindow
{
    TestWindow() : juce::DocumentWindow ("test window", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        setUsingNativeTitleBar (true);
    }

    ~TestWindow() override { clearContentComponent(); }

    void closeButtonPressed() override { ++closeRequests; }

    int closeRequests = 0;
};

/** The KIV 4 factory's two windows with preset pages: the panel (window 0) and the preset
    manager (window 3), the latter a host without a Serializable. */
struct Kiv4WindowFactory : panelstests::TestStripFactory
{
    static constexpr int panelWindow = 0, presetWindow = 3;

    explicit Kiv4WindowFactory (TessmarInterface& device) : TestStripFactory (device, kiv4), device (device) {}

    std::unique_ptr<WindowContentComponent> createWindowContent (int windowNumber) override
    {
        if (windowNumber == panelWindow)
            return std::make_unique<KivSystemComponent> (device);
        if (windowNumber == presetWindow)
        {
            auto pages = std::make_unique<FileManagementComponent> (device, nullptr, nullptr);
            pages->setSize (600, 700);
            return pages;
        }
        return {};
    }

    TessmarInterface& device;
};

/** The mixer window's content as far as the pages see it: something to cover, and the host
    laid over all of it. */
struct MixerContent : juce::Component, Serializable
{
    MixerContent (TessmarInterface& device)
        : pages (device, this, &strips, [this] (const juce::String& name) { completed.add (name); })
    {
        addAndMakeVisible (strips);
        addChildComponent (pages);
        setSize (900, 700);
    }

    void resized() override
    {
        strips.setBounds (getLocalBounds());
        pages.setBounds (getLocalBounds());
    }

    void saveState (juce::XmlElement& state) override { state.setAttribute ("width", getWidth()); }
    void restoreState (const juce::XmlElement& state) override { restored.add (state.toString()); }

    juce::Component strips;
    FileManagementComponent pages;
    juce::StringArray restored, completed;
};

enum class Host
{
    kiv8MixerContent,  // over the modern content of a KIV 8 mixer window
    kiv4Panel,         // over the KIV 4 control panel (window 0)
    kiv4PresetWindow   // the whole content of the KIV 4 preset-manager window (window 3)
};

inline const char* modelOf (Host host) { return host == Host::kiv8MixerContent ? "kiv8" : "kiv4"; }

inline std::string nameOf (Host host)
{
    return host == Host::kiv8MixerContent ? "Kiv8MixerContent" : host == Host::kiv4Panel ? "Kiv4Panel" : "Kiv4PresetWindow";
}

/** A simulated interface in a folder of its own, with every outside answer captured. */
struct PageWorld
{
    explicit PageWorld (const std::string& model) : kiv (model)
    {
        AccessibilityAnnouncer::setSink ([this] (const juce::String& text, auto) { announced.add (text); });
    }

    ~PageWorld() { AccessibilityAnnouncer::setSink (nullptr); }

    /** The input-control gain the interface holds now, written and polled in. */
    void setGain (int input, int db)
    {
        kiv.device->getInputControlModel()->setParameter (InputControlModel::preampGain, input, db * 256);
        kiv.settle();
    }

    /** Saves the interface's present state as a preset of that name through a store. */
    void savePreset (const juce::String& name)
    {
        PresetStore store (*kiv.device, nullptr, *kiv.definition);
        ASSERT_TRUE (store.savePreset (name));
    }

    std::vector<modeltests::Write> writes() const { return modeltests::writes (kiv); }

    juce::StringArray names() const { return PresetStore::getPresetNames (*kiv.definition); }

    bool wrote (const modeltests::Write& w) const
    {
        const auto all = modeltests::writes (kiv);
        return std::find (all.begin(), all.end(), w) != all.end();
    }

    presettests::PresetFolder folder;
    producttests::ConnectedProduct kiv;
    juce::StringArray announced;

    std::vector<PresetMessageBox::Request> boxes;
    int boxAnswer = 1;
    std::function<void()> duringBox;
    PresetMessageBox::ScopedRunner runner { [this] (const PresetMessageBox::Request& r)
                                            {
                                                boxes.push_back (r);
                                                if (duringBox)
                                                    duringBox();
                                                return boxAnswer;
                                            } };

    std::vector<PresetFileChooser::Request> dialogues;
    juce::File dialogueAnswer;
    PresetFileChooser::ScopedAnswerer answerer { [this] (const PresetFileChooser::Request& r, auto reply)
                                                 {
                                                     dialogues.push_back (r);
                                                     reply (dialogueAnswer);
                                                 } };
};

/** The pages in one of their three homes, in a window on the display: a KIV 8 mixer
    content in a plain window, the KIV 4 windows as the fixed-size windows they are. A close
    request is counted; the window stays until the test lets it go. */
struct PageHost
{
    PageHost (Host kind, TessmarInterface& device) : host (kind), factory (device)
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        if (kind == Host::kiv8MixerContent)
        {
            auto w = std::make_unique<TestWindow>();
            auto c = std::make_unique<MixerContent> (device);
            mixer = c.get();
            pages = &c->pages;
            presets = &c->pages;
            w->setContentOwned (c.release(), true);
            w->setVisible (true);
            testWindow = w.get();
            window = std::move (w);
            return;
        }

        const int number = kind == Host::kiv4Panel ? Kiv4WindowFactory::panelWindow : Kiv4WindowFactory::presetWindow;
        static const WindowDescriptor descriptor { "", "", "KIV 4", false, true };
        auto w = std::make_unique<FixedSizeWindow> (factory, nullptr, number, descriptor, [this] { ++fixedCloseRequests; });
        auto& content = w->getContent();
        panel = dynamic_cast<KivSystemComponent*> (&content);
        pages = panel != nullptr ? &panel->getPresetPages() : dynamic_cast<FileManagementComponent*> (&content);
        presets = dynamic_cast<PresetManagmentInterface*> (&content);
        window = std::move (w);
    }

    int closeRequests() const { return testWindow != nullptr ? testWindow->closeRequests : fixedCloseRequests; }

    Host host;
    Kiv4WindowFactory factory;
    std::unique_ptr<juce::DocumentWindow> window;
    TestWindow* testWindow = nullptr;
    int fixedCloseRequests = 0;
    FileManagementComponent* pages = nullptr;
    PresetManagmentInterface* presets = nullptr;
    MixerContent* mixer = nullptr;
    KivSystemComponent* panel = nullptr;
};

/** A mouse press on the component with the given click count. */
inline void press (juce::Component& c, int clicks)
{
    const juce::Point<float> centre (c.getWidth() / 2.0f, c.getHeight() / 2.0f);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre,
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
                              juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                              juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now,
                              centre, now, clicks, false);
    c.mouseDown (e);
}
} // namespace presetpagetests

namespace presetpagetests
{
/** A click as the mouse makes it, with the modifier keys held. */
inline void clickButton (juce::Button& button, juce::ModifierKeys mods = {})
{
    const auto held = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = mods;
    const juce::Point<float> centre (button.getWidth() / 2.0f, button.getHeight() / 2.0f);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre,
                              mods.withFlags (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
                              juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                              juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &button, &button,
                              now, centre, now, 1, false);
    auto& component = static_cast<juce::Component&> (button);
    component.mouseDown (e);
    component.mouseUp (e);
    juce::ModifierKeys::currentModifiers = held;
}
} // namespace presetpagetests
