// The gallery draws pages as a user sees them: on their look's window background, after their
// opening animations, with the menus as real popup menus and the meters at rest on levels the
// interface holds.

#include "tests/ui/gallery/Gallery.h"
#include "tests/support/StillMeters.h"
#include "ui/look/FontCaches.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/widgets/MeterTimer.h"

#include <gtest/gtest.h>

namespace
{
/** One registered page made in one registered look, as the gallery program makes it. */
class GalleryPage
{
public:
    // Leaves component null when the look or the page is not registered, which the tests check
    // before they use it. The order matters: the look has to be the default one before the page is
    // built, because the page's components may read colours and fonts from it while they are made.
    GalleryPage (const juce::String& lookName, const juce::String& pageName)
    {
        // Comes before the early return, because the destructor turns the timer on again in either
        // case.
        MeterTimer::getInstance()->setActive (false);
        const auto* entry = gallery::findLook (lookName);
        if (entry == nullptr)
            return;
        look = entry->make();
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
        // Has to follow the change of default look, as cached fonts were resolved through the one
        // before.
        FontCaches::clear();
        context = std::make_unique<gallery::Context> (gallery::Context { lookName, *look });
        for (auto& page : gallery::pages())
            if (page.name == pageName)
                component = page.make (*context);
        // No fallback size is given here, so a page used in these tests has to size itself.
        if (component != nullptr)
            context->settleNow();
    }

    // The component goes while its look is still alive and still the default; the default is then
    // reset before the look itself is destroyed with the members.
    ~GalleryPage()
    {
        component.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        MeterTimer::getInstance()->setActive (true);
    }

    // Declared first and so destroyed last: context holds a reference to it.
    std::unique_ptr<juce::LookAndFeel> look;
    std::unique_ptr<gallery::Context> context;
    std::unique_ptr<juce::Component> component;
};

// Searches depth first in child order, testing a child before its own descendants, and returns the
// first match or null. The parent itself is not tested.
template <class Type>
Type* findDescendant (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findDescendant<Type> (*child))
            return found;
    }
    return nullptr;
}

template <class Type>
std::vector<Type*> findDescendants (juce::Component& parent)
{
    std::vector<Type*> found;
    testsupport::findAll (parent, found);
    return found;
}
} // namespace

TEST (GalleryPictures, PagesAreDrawnOnTheirLooksWindowBackground)
{
    // The dark looks' grey captions and scales vanished on the framework's default grey.
    const struct { const char* look; juce::uint32 background; } cases[] = {
        { "modern", 0xff151618 },
        { "product", 0xff262626 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.look);
        // Made anew in each round; its destructor resets the default look before the next one is
        // set.
        GalleryPage page (c.look, "widgets/sliders");
        ASSERT_NE (page.component, nullptr);
        EXPECT_EQ (gallery::windowBackground (*page.look).getARGB(), c.background);
        const auto picture = gallery::snapshot (*page.component);
        // Sampled one pixel in from two opposite corners, at (1, 1) and, for a page of 400 by 300,
        // at (398, 298). The page has to leave these spots bare.
        EXPECT_EQ (picture.getPixelAt (1, 1).getARGB(), c.background);
        EXPECT_EQ (picture.getPixelAt (picture.getWidth() - 2, picture.getHeight() - 2).getARGB(), c.background);
    }

    // A page that paints nothing itself still shows its look's background.
    GalleryPage page ("product", "widgets/sliders");
    // Has no parent and no look of its own, so it takes the default look, which page keeps set to
    // product.
    juce::Component empty;
    empty.setSize (20, 20);
    EXPECT_EQ (gallery::snapshot (empty).getPixelAt (10, 10).getARGB(), 0xff262626u);
}

TEST (GalleryPictures, MixerPageShowsTheMasterSectionOnceItSlidIn)
{
    GalleryPage page ("product", "panels/mixer-kiv16");
    ASSERT_NE (page.component, nullptr);
    // At 0 the message loop would not run before the picture, and the section could not have slid
    // in.
    EXPECT_GT (page.context->settleMs, 0);
    auto* master = findDescendant<MasterSectionComponent> (*page.component);
    ASSERT_NE (master, nullptr);
    // The section's bounds are relative to its parent, so they are converted to the page's
    // coordinates, which are also those of the picture.
    const auto area = page.component->getLocalArea (master->getParentComponent(), master->getBounds());
    EXPECT_TRUE (master->isVisible());
    ASSERT_TRUE (page.component->getLocalBounds().contains (area)) << area.toString();

    // Before its strips slid in, the column was empty: no light title text in its top rows.
    const auto picture = gallery::snapshot (*page.component);
    // Looks for one bright pixel from 12 to 79 rows below the section's top and stops at the
    // first: with the top at 40, rows 52 to 119.
    bool titleShown = false;
    for (int y = area.getY() + 12; y < area.getY() + 80 && ! titleShown; ++y)
        for (int x = area.getX(); x < area.getRight() && ! titleShown; ++x)
            titleShown = picture.getPixelAt (x, y).getBrightness() > 0.8f;
    EXPECT_TRUE (titleShown);
}

TEST (GalleryPictures, MenusAreRealPopupMenusInsideThePage)
{
    GalleryPage page ("product", "app/menus-kiv16");
    ASSERT_NE (page.component, nullptr);
    int menus = 0;
    for (auto* child : page.component->getChildren())
    {
        // Only direct children named "menu" count; anything else on the page is passed over.
        if (child->getName() != "menu")
            continue;
        ++menus;
        EXPECT_TRUE (child->isVisible());
        EXPECT_TRUE (page.component->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
    }
    // File, View, Setup, Help, the Setup menu's four submenus and the notification-area menu.
    EXPECT_EQ (menus, 9);
}

TEST (GalleryPictures, MetersRestOnHeldLevelsThatTheirLabelsName)
{
    for (auto* name : { "panels/mixer-kiv16", "panels/mixer-kiv8-load-preset", "panels/sections-kiv16", "panels/sections-kiv8-artist-mix",
                        "panels/strips" })
    {
        SCOPED_TRACE (name);
        GalleryPage page ("product", name);
        ASSERT_NE (page.component, nullptr);

        const auto meters = findDescendants<ModernCombinedMeterComponent> (*page.component);
        // Without this, a page with no meters would pass the count below as 0 equal to 0.
        ASSERT_FALSE (meters.empty());
        int lit = 0;
        for (auto* meter : meters)
        {
            const auto& bar = meter->getMeter();
            const auto shown = bar.getShownLevel();
            // The cast cuts toward zero, so a level of -12.7 has to read "-12".
            EXPECT_EQ (meter->getLevelLabel().getText(), juce::String ((int) shown)) << meter->getChannelName();
            // Compared exactly, since a meter at rest has its peak on the level itself and not
            // just near it.
            EXPECT_EQ (bar.getPeakLevel(), shown) << "the peak at rest on the level";
            // Adds 1 only when the level is above the floor and the bar has at least one lit
            // pixel.
            lit += shown > ModernMeterComponent::floorDb && bar.getLevelPixels() > 0 ? 1 : 0;
        }
        EXPECT_EQ (lit, (int) meters.size()) << "every bar shows its level";

        // A level history full of one level.
        for (auto* history : findDescendants<HistoryMeter> (*page.component))
        {
            ASSERT_EQ ((int) history->getHistory().size(), history->getEntryLimit());
            for (auto& entry : history->getHistory())
                EXPECT_EQ (entry.level, history->getHistory().front().level);
            // Equal entries alone would also be found in a history full of silence, so the level
            // itself is checked too.
            EXPECT_GT (history->getHistory().front().level, 0.5f);
        }
    }
}

TEST (GalleryPictures, AMetersBarIsLitUpToItsLevel)
{
    GalleryPage page ("product", "panels/mixer-kiv16");
    ASSERT_NE (page.component, nullptr);
    const auto picture = gallery::snapshot (*page.component);

    // The first input's bar: lit just below its top, dark just above.
    auto* meter = findDescendant<ModernMeterComponent> (*page.component);
    ASSERT_NE (meter, nullptr);
    const auto area = page.component->getLocalArea (meter->getParentComponent(), meter->getBounds());
    // These two limits keep both samples inside the bar: more than 20 pixels are lit and more than
    // 20 are dark, while the samples lie 4 below and 6 above the edge.
    ASSERT_GT (meter->getLevelPixels(), 20);
    ASSERT_LT (meter->getLevelPixels(), area.getHeight() - 20);
    // The bar fills from the bottom: with its bottom at 300 and 120 pixels lit, the edge is at 180
    // and rows 184 and 174 are read.
    const int x = area.getCentreX(), top = area.getBottom() - meter->getLevelPixels();
    const auto below = picture.getPixelAt (x, top + 4), above = picture.getPixelAt (x, top - 6);
    EXPECT_GT (below.getBrightness(), above.getBrightness() + 0.3f) << below.toDisplayString (true) << " " << above.toDisplayString (true);
}

TEST (GalleryPictures, AMixerPageIsTheSameAtEveryMaking)
{
    // Held levels and settled meters: no pixel depends on when the polls and timers ran.
    juce::Image pictures[2];
    // Each round builds and destroys a whole page, look included, so nothing of the first page
    // object is reused for the second.
    for (auto& picture : pictures)
    {
        GalleryPage page ("modern", "panels/mixer-kiv16");
        ASSERT_NE (page.component, nullptr);
        picture = gallery::snapshot (*page.component);
    }

    // Checked first, because the loops below take their limits from the first picture alone.
    ASSERT_EQ (pictures[0].getBounds(), pictures[1].getBounds());
    // Counted rather than stopped at the first, so a failure tells how much of the picture
    // differs.
    int differing = 0;
    for (int y = 0; y < pictures[0].getHeight(); ++y)
        for (int x = 0; x < pictures[0].getWidth(); ++x)
            differing += pictures[0].getPixelAt (x, y) != pictures[1].getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
