#pragma once

#include "app/WindowManager.h"
#include "app/presets/PresetStore.h"
#include "app/registration/ProductRegistrationDialogue.h"
#include "app/update/ReleaseFeed.h"
#include "models/ProductDictionary.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactories.h"
#include "tests/app/registration/FakeRegistrationBrowser.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace testsupport
{
/** The user's folders of one test: a private application-data folder (the state file and
    presets), cache folder (downloaded firmware), temporary folder and hand-over folder, set in
    the environment while it exists. */
struct PrivateUserFolders
{
    PrivateUserFolders()
    {
        root.createDirectory();
        for (auto* name : { "config", "tmp", "runtime", "cache" })
            root.getChildFile (name).createDirectory();
        ::chmod (runtime().getFullPathName().toRawUTF8(), 0700);
        set ("XDG_CONFIG_HOME", config());
        set ("XDG_CACHE_HOME", root.getChildFile ("cache"));
        set ("TMPDIR", root.getChildFile ("tmp"));
        set ("XDG_RUNTIME_DIR", runtime());
    }

    ~PrivateUserFolders()
    {
        for (auto& [name, value] : saved)
        {
            if (value.isEmpty())
                ::unsetenv (name.toRawUTF8());
            else
                ::setenv (name.toRawUTF8(), value.toRawUTF8(), 1);
        }
        root.deleteRecursively();
    }

    juce::File config() const { return root.getChildFile ("config"); }
    juce::File runtime() const { return root.getChildFile ("runtime"); }

    void set (const char* name, const juce::File& folder)
    {
        const char* old = std::getenv (name);
        saved.push_back ({ name, old != nullptr ? juce::String (old) : juce::String() });
        ::setenv (name, folder.getFullPathName().toRawUTF8(), 1);
    }

    juce::File root = juce::File::createTempFile ("kiv-user");
    std::vector<std::pair<juce::String, juce::String>> saved;
};

/** The button of that name inside a component (its own or a child's), or null. */
inline juce::Button* findButton (juce::Component& c, const juce::String& name)
{
    if (auto* b = dynamic_cast<juce::Button*> (&c); b != nullptr && b->getName() == name)
        return b;
    for (auto* child : c.getChildren())
        if (auto* found = findButton (*child, name))
            return found;
    return nullptr;
}

/** Answers the modal boxes and dialogs that open while it exists, in order, recording the
    name of each (a box's title); a box with no answer left gets the default. The boxes that
    wait for the release feed or an image are recorded and left to end by themselves, or
    cancelled when cancelWaits is set. */
class ModalAnswerer : private juce::Timer
{
public:
    explicit ModalAnswerer (std::vector<int> answersInOrder = {}, int defaultAnswer = 1)
        : answers (std::move (answersInOrder)), fallback (defaultAnswer)
    {
        startTimer (20);
    }

    /** Runs when a box is seen, before it is answered. */
    std::function<void()> onBox;

    /** As an answer: press the dialog's "Next Button" (the firmware chooser's NEXT). */
    static constexpr int pressNext = 100;

    juce::StringArray seen;
    bool cancelWaits = false;

private:
    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (modal == nullptr || ! modal->isShowing())
            return;

        if (modal == pressed || modal == waiting)
            return;   // the press is on its way, or the box ends by itself

        seen.add (modal->getName());
        if (modal->getName() == "Checking for updates..." || modal->getName() == "Downloading firmware...")
        {
            if (cancelWaits)
                modal->exitModalState (0);
            else
                waiting = modal;
            return;
        }

        if (onBox)
        {
            stopTimer();
            onBox();
            startTimer (20);
        }
        const auto answer = next < answers.size() ? answers[next++] : fallback;
        if (answer == pressNext)
        {
            if (auto* button = findButton (*modal, "Next Button"))
            {
                pressed = modal;
                button->triggerClick();
                return;
            }
        }
        modal->exitModalState (answer);
    }

    std::vector<int> answers;
    juce::Component::SafePointer<juce::Component> pressed, waiting;
    size_t next = 0;
    int fallback;
};

/** The release feed at an address that refuses at once: no release is known. */
struct NoReleaseFeed
{
    NoReleaseFeed()
    {
        auto settings = ReleaseFeed::defaultSettings();
        settings.addresses = { "http://127.0.0.1:9/products.json" };
        settings.feedConnectTimeoutMs = 500;
        settings.feedDeadlineMs = 1000;
        ReleaseFeed::setSettings (settings);
    }
    ~NoReleaseFeed() { ReleaseFeed::setSettings (ReleaseFeed::defaultSettings()); }
};

inline const ProductDefinition& productNamed (const juce::String& name)
{
    juce::Array<const ProductDefinition*> products;
    ProductDictionary::getInstance()->getProducts (products);
    for (auto* p : products)
        if (p->getName() == name)
            return *p;
    throw std::runtime_error ("no product " + name.toStdString());
}

/** Writes a product's stored "gui" (and no device settings). */
inline void storeGui (const juce::String& productName, const juce::String& guiXml)
{
    ASSERT_TRUE (PresetStore::saveState (nullptr, juce::parseXML (guiXml), productNamed (productName)));
}

/** The window manager as the application makes it, on a device list of the test's own, with
    a stand-in registration browser, no tray icon, and quit requests counted. */
struct RunningWindowManager
{
    explicit RunningWindowManager (std::function<void (WindowManager::Options&)> adjust = {})
    {
        ProductFactories::registerAll();

        WindowManager::Options options;
        options.quit = [this] { ++quits; };
        options.hasNotificationArea = [] { return true; };
        options.createTrayIcon = false;
        options.makeRegistrationBrowser = [] { return std::make_unique<FakeRegistrationBrowser>(); };
        options.devices = &devices;
        if (adjust)
            adjust (options);

        manager = std::make_unique<WindowManager> (commandManager, options);
    }

    ~RunningWindowManager()
    {
        manager.reset();
        // Asynchronous commands of the manager that is gone.
        runMessageLoopFor (20);
    }

    WindowManager& operator*() { return *manager; }
    WindowManager* operator->() { return manager.get(); }

    juce::ApplicationCommandManager commandManager;
    UacLib::UsbDevices devices;
    std::unique_ptr<WindowManager> manager;
    int quits = 0;
};

/** A key press with Ctrl through the window's own peer, as the desktop delivers it (to the
    focused component, else to the window). */
inline bool pressCtrl (juce::Component& window, char key)
{
    if (window.getPeer() == nullptr)
        window.addToDesktop (0);
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    return peer->handleKeyPress (juce::KeyPress (key, juce::ModifierKeys::ctrlModifier, 0));
}

/** The SET requests that reached a unit's selector. */
inline std::vector<KivSimRequest> setsTo (const std::string& serial, int entity, int selector)
{
    std::vector<KivSimRequest> result;
    for (auto& r : SimulatedInterfaces::requests (serial))
        if (r.isSet && r.entity == entity && r.selector == selector)
            result.push_back (r);
    return result;
}
} // namespace testsupport
