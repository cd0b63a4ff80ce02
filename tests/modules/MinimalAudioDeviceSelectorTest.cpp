// The minimal audio-device chooser on real device managers: a test-only device type with
// chosen names and channels, and the simulated driver's capture manager of the application.

#include "modules/utility/MinimalAudioDeviceSelectorComponent.h"
#include "sim/audio/SimAudioDeviceManager.h"
#include "tests/modules/ChooserTestDeviceType.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using utility::MinimalAudioDeviceSelectorComponent;
using utility::MinimalAudioDeviceSettingsPanel;
using ChannelSelector = MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox;

// Longer than the 42 characters a device list shows, so the shown text ends in "Name 12" and
// differs from the device's real name.
const juce::String fiftyCharacters = "Studio Recorder With A Rather Long Name 1234567890";

// Each entry is a name, its input channels and the error its opening reports, empty for success.
// The list id of a device is its position plus one: "Desk Mic" 1, "Five Inputs" 3, the long name
// 4, "Mono Mic" 5 and "Broken Mic" 6. The tests below choose by these numbers, so new devices
// belong at the end.
std::vector<ChooserTestDeviceType::Device> standardDevices()
{
    return { { "Desk Mic", { "Mic L", "Mic R" }, {} },
             { "Tessmar KIV 16", ChooserTestDeviceType::numberedChannels ("In ", 4), {} },
             { "Five Inputs", ChooserTestDeviceType::numberedChannels ("In ", 5), {} },
             { fiftyCharacters, { "Input 1", "Input 2" }, {} },
             { "Mono Mic", { "Mono" }, {} },
             { "Broken Mic", { "In 1", "In 2" }, "The device is busy" } };
}

/** The items of a combo box as (id, text). */
std::vector<std::pair<int, juce::String>> itemsOf (const juce::ComboBox& box)
{
    std::vector<std::pair<int, juce::String>> items;
    // getNumItems does not count separators or headings, so the result holds just what a user can
    // choose.
    for (int i = 0; i < box.getNumItems(); ++i)
        items.emplace_back (box.getItemId (i), box.getItemText (i));
    return items;
}

// Tests add device types first, then usually open a device, then build the selector on the same
// manager. Changes reach the selector through messages, so a test must settle before it looks;
// open and choose do so themselves.
class MinimalAudioDeviceSelectorTest : public ::testing::Test
{
protected:
    ~MinimalAudioDeviceSelectorTest() override
    {
        // The selector works on the manager, so it goes first, while the manager and its device
        // are still whole.
        selector.reset();
        manager.closeAudioDevice();
    }

    ChooserTestDeviceType& addType (const juce::String& name, std::vector<ChooserTestDeviceType::Device> devices)
    {
        auto type = std::make_unique<ChooserTestDeviceType> (name, std::move (devices));
        // The reference is taken before ownership moves to the manager. The object itself stays
        // where it is, so the reference holds for as long as the manager keeps the type.
        auto& added = *type;
        manager.addAudioDeviceType (std::move (type));
        return added;
    }

    /** Opens the device with its first two inputs (the default), as a user's choice. */
    void open (const juce::String& deviceName)
    {
        if (manager.getCurrentAudioDeviceType().isEmpty())
            manager.initialise (2, 0, nullptr, false);
        // Starting from the current setup changes only the input device and its channel choice;
        // the other settings stay as they were.
        auto setup = manager.getAudioDeviceSetup();
        setup.inputDeviceName = deviceName;
        // With the default flag set the manager picks the channels itself: the first two, as
        // initialise asked for two inputs.
        setup.useDefaultInputChannels = true;
        // An empty string means success. ASSERT leaves just this helper, not the test that called
        // it.
        ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
        settle();
    }

    void makeSelector (bool classicLook = false, bool channelPairs = true)
    {
        // Mind the order: the component takes channelPairs before classicLook, the helper the
        // other way round, and both are bool. The 0 and 256 are the least and most input channels.
        selector = std::make_unique<MinimalAudioDeviceSelectorComponent> (manager, 0, 256, channelPairs, classicLook);
        // The expected bounds in LayoutAndLabels and the pixel rows of the drawing test rest on
        // this size.
        selector->setSize (300, 200);
    }

    /** Delivers the manager's change message and the lists' notifications. */
    void settle()
    {
        // Handling one message can send another, as when a choice changes the device and the
        // manager then announces it, so several rounds are run.
        for (int i = 0; i < 3; ++i)
        {
            manager.dispatchPendingMessages();
            testsupport::runMessageLoopFor (5);
        }
    }

    // Asks the selector each time, because a change of device type replaces the panel and a kept
    // reference would dangle. ASSERT macros cannot be used in a function that returns a value,
    // hence EXPECT.
    MinimalAudioDeviceSettingsPanel& panel()
    {
        auto* p = selector->getSettingsPanel();
        EXPECT_NE (p, nullptr);
        return *p;
    }

    juce::ComboBox& deviceList() { return *panel().getDeviceList(); }
    // Stays a pointer because there is no channel chooser while no device has been open or no
    // inputs are wanted.
    ChannelSelector* channels() { return panel().getChannelSelector(); }

    void choose (juce::ComboBox& box, int id)
    {
        // The synchronous notification runs the box's handler before this call returns; settle
        // then delivers what the manager sends in response.
        box.setSelectedId (id, juce::sendNotificationSync);
        settle();
    }

    // Empty both when there is no device and when there is one that is not open, so a failed
    // opening compares equal to none.
    juce::String openDeviceName()
    {
        auto* device = manager.getCurrentAudioDevice();
        return device != nullptr && device->isOpen() ? device->getName() : juce::String();
    }

    juce::AudioDeviceManager manager;
    std::unique_ptr<MinimalAudioDeviceSelectorComponent> selector;
};

TEST_F (MinimalAudioDeviceSelectorTest, SingleTypeShowsNoTypeList)
{
    auto& type = addType ("Test Inputs", standardDevices());
    makeSelector();

    // With one type there is nothing to choose, so neither list nor label is made and the panel
    // moves up to the top edge.
    EXPECT_EQ (selector->getTypeList(), nullptr);
    EXPECT_EQ (selector->getTypeLabel(), nullptr);
    ASSERT_NE (selector->getSettingsPanel(), nullptr);
    EXPECT_EQ (&panel().getDeviceType(), &type);
    EXPECT_GE (type.scans, 1);
    EXPECT_EQ (panel().getY(), 0);
}

TEST_F (MinimalAudioDeviceSelectorTest, DeviceListLeavesOutTheMakersInterfacesAndCutsNames)
{
    addType ("Test Inputs", { { "Desk Mic", { "Mic L", "Mic R" }, {} },
                              { "Tessmar KIV 8", { "In 1", "In 2" }, {} },
                              { fiftyCharacters, { "In 1", "In 2" }, {} },
                              { "tessmar lower case", { "In 1" }, {} } });
    makeSelector();

    using Items = std::vector<std::pair<int, juce::String>>;
    // A name that begins with "Tessmar" is left out, but the others keep the ids of their
    // positions, so the list goes from 1 to 3. The match minds case: the lower-case name stays.
    EXPECT_EQ (itemsOf (deviceList()), (Items { { 1, "Desk Mic" }, { 3, fiftyCharacters.substring (0, 42) },
                                                { 4, "tessmar lower case" }, { -1, "<< none >>" } }));
    // No device has been opened, so the entry for none is selected, and there is no channel
    // chooser at all.
    EXPECT_EQ (deviceList().getSelectedId(), -1);
    EXPECT_EQ (panel().getChannelSelector(), nullptr);
}

TEST_F (MinimalAudioDeviceSelectorTest, ChoosingACutNameOpensTheFullName)
{
    addType ("Test Inputs", standardDevices());
    open ("Desk Mic");
    makeSelector();

    // The id leads back to the device's position, so the full name is opened although the list
    // shows 42 characters of it.
    choose (deviceList(), 4);

    EXPECT_EQ (openDeviceName(), fiftyCharacters);
    EXPECT_EQ (deviceList().getSelectedId(), 4);
    EXPECT_EQ (deviceList().getText(), fiftyCharacters.substring (0, 42));
}

TEST_F (MinimalAudioDeviceSelectorTest, ChoosingNoneClosesTheDeviceAndHidesTheChannels)
{
    addType ("Test Inputs", standardDevices());
    open ("Five Inputs");
    makeSelector();
    ASSERT_NE (channels(), nullptr);
    ASSERT_TRUE (channels()->isVisible());

    choose (deviceList(), -1);

    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getAudioDeviceSetup().inputDeviceName, juce::String());
    EXPECT_EQ (deviceList().getSelectedId(), -1);
    // After a device has been open the chooser still exists, emptied and hidden, unlike in a panel
    // that never had a device.
    ASSERT_NE (channels(), nullptr);
    EXPECT_EQ (channels()->getNumEntries(), 0);
    EXPECT_FALSE (channels()->isVisible());
    EXPECT_FALSE (panel().getChannelLabel()->isVisible());
}

TEST_F (MinimalAudioDeviceSelectorTest, FailedOpenIsReportedAndShowsNoDevice)
{
    juce::StringArray reports;
    // The reporter belongs to the class, not to one panel, and this one captures a local variable,
    // so it is put back below before the test ends.
    MinimalAudioDeviceSettingsPanel::setErrorReporter ([&] (const juce::String& title, const juce::String& message)
                                                       { reports.add (title + "|" + message); });
    addType ("Test Inputs", standardDevices());
    open ("Desk Mic");
    makeSelector();

    // Id 6 is "Broken Mic", whose opening fails with the text expected in the report.
    choose (deviceList(), 6);
    MinimalAudioDeviceSettingsPanel::setErrorReporter ({});

    EXPECT_EQ (reports, juce::StringArray ("Error when trying to open audio device!|The device is busy"));
    EXPECT_EQ (openDeviceName(), juce::String());
    // The list falls back to none rather than to "Desk Mic", since the previous device is no
    // longer open either.
    EXPECT_EQ (deviceList().getSelectedId(), -1);
    ASSERT_NE (channels(), nullptr);
    EXPECT_FALSE (channels()->isVisible());

    choose (deviceList(), 1); // another choice opens
    EXPECT_EQ (openDeviceName(), "Desk Mic");
    EXPECT_EQ (reports.size(), 1);
}

TEST (MinimalAudioDeviceSettingsPanelPairs, PairNames)
{
    struct Case
    {
        juce::StringArray channels;
        juce::StringArray entries;
    };
    // The second name loses the beginning it shares with the first, cut back to the last space.
    // "Input 10" and "Input 11" share "Input 1", which is cut to "Input ", so the entry reads
    // "Input 10 + 11" and not "Input 10 + 1". A last channel without a partner stands alone.
    const Case cases[] = {
        { { "In 1", "In 2", "In 3", "In 4", "In 5" }, { "In 1 + 2", "In 3 + 4", "In 5" } },
        { { "Mic L", "Mic R" }, { "Mic L + R" } },
        { { "Input 10", "Input 11" }, { "Input 10 + 11" } },  // shared part cut back to the space
        { { "MIC 1", "mic 2" }, { "MIC 1 + 2" } },            // case does not matter
        { { "Left", "Right" }, { "Left + Right" } },          // nothing shared
        { { "Front L ", "Front R " }, { "Front L + R" } },
        { { " Front L", "Front R" }, { "Front L + Front R" } }, // compared before trimming
        { { "Mono " }, { "Mono" } },
        { {}, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChannelSelector::pairNames (c.channels).joinIntoString ("|"), c.entries.joinIntoString ("|"));
}

TEST_F (MinimalAudioDeviceSelectorTest, ChannelPairsOfTheOpenDevice)
{
    addType ("Test Inputs", standardDevices());
    open ("Five Inputs");
    makeSelector();

    ASSERT_NE (channels(), nullptr);
    EXPECT_EQ (channels()->getName(), "Channel Selector ComboBox");
    using Items = std::vector<std::pair<int, juce::String>>;
    // Five channels make two pairs and a single, numbered from 1.
    EXPECT_EQ (itemsOf (*channels()), (Items { { 1, "In 1 + 2" }, { 2, "In 3 + 4" }, { 3, "In 5" } }));
    EXPECT_TRUE (channels()->isVisible());
    // Opening with the default channels enabled the first two, which are entry 1.
    EXPECT_EQ (channels()->getSelectedId(), 1);
    EXPECT_EQ (deviceList().getSelectedId(), 3);
}

TEST_F (MinimalAudioDeviceSelectorTest, ChoosingAnEntryEnablesExactlyItsChannels)
{
    addType ("Test Inputs", standardDevices());
    open ("Five Inputs");
    makeSelector();

    struct Case { int id; std::vector<int> channels; };
    // Entry n stands for channels 2n - 2 and 2n - 1, counted from zero; entry 3 has only channel
    // 4, as there is no sixth. Entry 1 comes last because it is selected at the start, and a combo
    // box sends nothing when its id does not change.
    for (auto c : { Case { 2, { 2, 3 } }, Case { 3, { 4 } }, Case { 1, { 0, 1 } } })
    {
        choose (*channels(), c.id);

        juce::BigInteger expected;
        for (auto ch : c.channels)
            expected.setBit (ch);

        const auto setup = manager.getAudioDeviceSetup();
        EXPECT_EQ (setup.inputChannels, expected) << "entry " << c.id;
        // The flag has to be cleared, or the manager would replace the chosen channels with its
        // default first two.
        EXPECT_FALSE (setup.useDefaultInputChannels);
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
        // The setup is only the request; this checks that the open device really runs with those
        // channels.
        EXPECT_EQ (manager.getCurrentAudioDevice()->getActiveInputChannels(), expected) << "entry " << c.id;
        EXPECT_EQ (channels()->getSelectedId(), c.id) << "shown again after the change message";
    }
}

TEST_F (MinimalAudioDeviceSelectorTest, ShownEntryFollowsChannelsEnabledElsewhere)
{
    addType ("Test Inputs", standardDevices());
    open ("Five Inputs");
    makeSelector();

    auto setup = manager.getAudioDeviceSetup();
    setup.inputChannels.clear();
    // Channel 3 alone is half of the pair 2 and 3, and the chooser still shows that pair's entry,
    // number 2.
    setup.inputChannels.setBit (3);
    setup.useDefaultInputChannels = false;
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
    // The selector is not told directly; it learns of the new setup from the manager's change
    // message.
    settle();

    EXPECT_EQ (channels()->getSelectedId(), 2);
}

TEST_F (MinimalAudioDeviceSelectorTest, SingleChannelDeviceKeepsTheChooserHidden)
{
    addType ("Test Inputs", standardDevices());
    open ("Mono Mic");
    makeSelector();

    ASSERT_NE (channels(), nullptr);
    // One entry offers no choice, so the chooser is filled but stays hidden. It shows from two
    // entries on.
    EXPECT_EQ (channels()->getNumEntries(), 1);
    EXPECT_FALSE (channels()->isVisible());
    EXPECT_FALSE (panel().getChannelLabel()->isVisible());

    choose (deviceList(), 1); // two channels: one pair, still hidden
    EXPECT_EQ (openDeviceName(), "Desk Mic");
    EXPECT_EQ (channels()->getEntryNames(), juce::StringArray ("Mic L + R"));
    EXPECT_FALSE (channels()->isVisible());

    // Five channels give three entries, so list and label appear together.
    choose (deviceList(), 3);
    EXPECT_TRUE (channels()->isVisible());
    EXPECT_TRUE (panel().getChannelLabel()->isVisible());
}

TEST_F (MinimalAudioDeviceSelectorTest, SingleChannelsWithoutPairs)
{
    addType ("Test Inputs", standardDevices());
    open ("Five Inputs");
    makeSelector (false, false);

    EXPECT_EQ (channels()->getEntryNames(), ChooserTestDeviceType::numberedChannels ("In ", 5));
    // Without pairs, entry n is simply channel n - 1, so id 4 sets bit 3.
    choose (*channels(), 4);

    juce::BigInteger expected;
    expected.setBit (3);
    EXPECT_EQ (manager.getAudioDeviceSetup().inputChannels, expected);
    EXPECT_EQ (channels()->getSelectedId(), 4);
}

TEST_F (MinimalAudioDeviceSelectorTest, TypeListChoosesTheTypeAndRebuildsThePanel)
{
    addType ("Test Inputs", standardDevices());
    auto& other = addType ("Other Inputs", { { "Line In", { "Line 1", "Line 2", "Line 3", "Line 4" }, {} } });
    open ("Desk Mic");
    makeSelector();

    // This pointer is used again after the type has changed twice: the type list lives on while
    // the panel below it is rebuilt.
    auto* typeList = selector->getTypeList();
    ASSERT_NE (typeList, nullptr);
    using Items = std::vector<std::pair<int, juce::String>>;
    EXPECT_EQ (itemsOf (*typeList), (Items { { 1, "Test Inputs" }, { 2, "Other Inputs" } }));
    EXPECT_EQ (typeList->getSelectedId(), 1);

    choose (*typeList, 2);

    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "Other Inputs");
    EXPECT_EQ (&panel().getDeviceType(), &other);
    // Changing the type also opens a device of the new type, with no choice made in the device
    // list.
    EXPECT_EQ (openDeviceName(), "Line In");
    EXPECT_EQ (deviceList().getSelectedId(), 1);
    ASSERT_NE (channels(), nullptr);
    // Four channels sharing "Line " give two pairs.
    EXPECT_EQ (channels()->getEntryNames(), juce::StringArray ("Line 1 + 2", "Line 3 + 4"));

    // A type change made elsewhere reaches the list through the change message.
    manager.setCurrentAudioDeviceType ("Test Inputs", true);
    settle();
    EXPECT_EQ (typeList->getSelectedId(), 1);
    EXPECT_EQ (panel().getDeviceType().getTypeName(), "Test Inputs");
}

TEST_F (MinimalAudioDeviceSelectorTest, LayoutAndLabels)
{
    addType ("Test Inputs", standardDevices());
    // A second type, even one without devices, is what makes the type list appear.
    addType ("Other Inputs", {});
    open ("Five Inputs");

    struct Case
    {
        bool classic;
        juce::StringArray texts;
        // The first two rectangles are relative to the selector, the other two to the panel.
        juce::Rectangle<int> typeList, panel, deviceList, channels;
        int preferredHeight;
    };
    // Rows are 24 high with gaps of 12. In the modern look a label row precedes each list, so the
    // panel starts at 24 + 24 + 12 = 60 and the channel list at 48 + 12 + 24 = 84, ending at 108.
    // In the classic look the labels stand beside the lists, so these become 36, 36 and 60. The
    // panel takes the rest of the 200 pixels: 140 or 164.
    const Case cases[] = {
        { false, { "DEVICE TYPE", "DEVICE", "CHANNELS" },
          { 0, 24, 300, 24 }, { 0, 60, 300, 140 }, { 0, 24, 300, 24 }, { 0, 84, 300, 24 }, 60 + 108 },
        { true, { "Device Type:", "Device:", "Channels:" },
          { 0, 0, 300, 24 }, { 0, 36, 300, 164 }, { 0, 0, 300, 24 }, { 0, 36, 300, 24 }, 36 + 60 },
    };

    for (const auto& c : cases)
    {
        makeSelector (c.classic);
        SCOPED_TRACE (c.classic ? "classic" : "modern");

        EXPECT_EQ (selector->getTypeList()->getBounds(), c.typeList);
        EXPECT_EQ (panel().getBounds(), c.panel);
        EXPECT_EQ (deviceList().getBounds(), c.deviceList);
        EXPECT_EQ (channels()->getBounds(), c.channels);
        EXPECT_EQ (selector->getPreferredHeight(), c.preferredHeight);

        // Labels and lists are in the same order as the texts of a case, so one index serves all
        // three.
        const juce::Label* labels[] = { selector->getTypeLabel(), panel().getDeviceLabel(), panel().getChannelLabel() };
        const juce::Component* lists[] = { selector->getTypeList(), &deviceList(), channels() };
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NE (labels[i], nullptr);
            EXPECT_EQ (labels[i]->getText(), c.texts[i]);
            EXPECT_EQ (labels[i]->findColour (juce::Label::textColourId), juce::Colour (0xFFFFFFFF));
            EXPECT_EQ (labels[i]->findColour (juce::Label::textWhenEditingColourId), juce::Colour (0xFF000000));
            EXPECT_EQ (labels[i]->findColour (juce::Label::backgroundWhenEditingColourId), juce::Colour (0x00000000));

            if (c.classic)
            {
                // An attached label places itself beside its list, so the attachment is checked
                // here instead of bounds.
                EXPECT_EQ (labels[i]->getAttachedComponent(), lists[i]);
                EXPECT_TRUE (labels[i]->isAttachedOnLeft());
                EXPECT_EQ (labels[i]->getJustificationType(), juce::Justification::centredRight);
            }
            else
            {
                // A modern label has its list's size and sits exactly one row above it.
                EXPECT_EQ (labels[i]->getBounds(), lists[i]->getBounds().translated (0, -24));
                EXPECT_EQ (labels[i]->getJustificationType(), juce::Justification::centredLeft);
            }
        }
    }
}

/** Whether the rows [top, bottom) of the picture hold a nearly white, opaque pixel. */
bool hasWhitePixel (const juce::Image& image, int top, int bottom)
{
    // Text edges are blended, so the test accepts any pixel that is nearly opaque, bright and
    // almost without colour.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 200 && c.getBrightness() > 0.9f && c.getSaturation() < 0.1f)
                return true;
    return false;
}

// Clear means fully transparent, not dark: any background painted in these rows would make it
// false.
bool isClear (const juce::Image& image, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

TEST_F (MinimalAudioDeviceSelectorTest, DrawsWhiteLabelsAndNoHiddenChannelRows)
{
    addType ("Test Inputs", standardDevices());
    addType ("Other Inputs", {});
    open ("Five Inputs");
    makeSelector();

    // Rows: type label 0-24, type list 24-48, device label 60-84, device list 84-108,
    // channel label 120-144, channel list 144-168.
    auto picture = selector->createComponentSnapshot (selector->getLocalBounds());
    EXPECT_TRUE (hasWhitePixel (picture, 0, 24));
    EXPECT_TRUE (hasWhitePixel (picture, 60, 84));
    EXPECT_TRUE (hasWhitePixel (picture, 120, 144));
    EXPECT_FALSE (isClear (picture, 144, 168));
    // The gap between the type list and the panel is empty, which shows that the selector paints
    // no background of its own.
    EXPECT_TRUE (isClear (picture, 48, 60));

    choose (deviceList(), 5); // one channel: the channel rows stay empty
    picture = selector->createComponentSnapshot (selector->getLocalBounds());
    EXPECT_FALSE (isClear (picture, 84, 108));
    // Everything below the device list is empty, down to the bottom edge.
    EXPECT_TRUE (isClear (picture, 108, 200));
}

TEST_F (MinimalAudioDeviceSelectorTest, NoInputsWantedShowsNoLists)
{
    addType ("Test Inputs", standardDevices());
    open ("Five Inputs");
    // Built directly because makeSelector always allows 256 inputs. A maximum of zero leaves the
    // panel without lists, and a single type adds no type list, so the preferred height is zero.
    selector = std::make_unique<MinimalAudioDeviceSelectorComponent> (manager, 0, 0, true, false);

    EXPECT_EQ (panel().getDeviceList(), nullptr);
    EXPECT_EQ (panel().getChannelSelector(), nullptr);
    EXPECT_EQ (selector->getPreferredHeight(), 0);
}

// The capture manager of the application: the platform's types, the test signals and the
// simulated driver's "ASIO" type, whose devices (the maker's interfaces) have no inputs.
TEST (MinimalAudioDeviceSelectorOnTheCaptureManager, OffersEveryTypeAndTheirInputDevices)
{
    testsupport::SimulatedInterfaces sim;
    // Plugged in before the manager is initialised, so that the interface is there when the types
    // are set up.
    sim.plug ("kiv16");
    kivsim::SimAudioDeviceManager manager;
    manager.initialise (2, 0, nullptr, false);
    // A fixed starting type, since the platform's own types and devices differ from machine to
    // machine.
    manager.setCurrentAudioDeviceType ("Test Signals", true);

    MinimalAudioDeviceSelectorComponent selector (manager, 0, 256, true, false);

    auto* typeList = selector.getTypeList();
    ASSERT_NE (typeList, nullptr);
    juce::StringArray typeNames;
    for (int i = 0; i < typeList->getNumItems(); ++i)
        typeNames.add (typeList->getItemText (i));
    // The rest of the list depends on the machine, so only the two known names are looked for.
    EXPECT_TRUE (typeNames.contains ("Test Signals"));
    EXPECT_TRUE (typeNames.contains ("ASIO"));
    EXPECT_EQ (typeList->getText(), "Test Signals");
    EXPECT_EQ (itemsOf (*selector.getSettingsPanel()->getDeviceList()),
               (std::vector<std::pair<int, juce::String>> { { 1, "Test Sine" }, { 2, "Test Silence" }, { -1, "<< none >>" } }));

    // Ids are positions plus one, so the position found in the names leads to the id.
    typeList->setSelectedId (typeNames.indexOf ("ASIO") + 1, juce::sendNotificationSync);

    // Fetched after the change of type, which replaces the panel read above.
    auto* panel = selector.getSettingsPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getDeviceType().getTypeName(), "ASIO");
    EXPECT_EQ (itemsOf (*panel->getDeviceList()),
               (std::vector<std::pair<int, juce::String>> { { -1, "<< none >>" } }));
    // Closes the device while the manager and the simulated interface still exist.
    manager.closeAudioDevice();
}
} // namespace
