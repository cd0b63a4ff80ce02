// The gallery draws pages as a user sees them: on their look's window background, after their
// opening animations, with the menus as real popup menus.

#include "tests/ui/gallery/Gallery.h"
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
    GalleryPage (const juce::String& lookName, const juce::String& pageName)
    {
        MeterTimer::getInstance()->setActive (false);
        const auto* entry = gallery::findLook (lookName);
        if (entry == nullptr)
            return;
        look = entry->make();
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
        FontCaches::clear();
        context = std::make_unique<gallery::Context> (gallery::Context { lookName, *look });
        for (auto& page : gallery::pages())
            if (page.name == pageName)
                component = page.make (*context);
        if (component != nullptr && context->settleMs > 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (context->settleMs);
    }

    ~GalleryPage()
    {
        component.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        MeterTimer::getInstance()->setActive (true);
    }

    std::unique_ptr<juce::LookAndFeel> look;
    std::unique_ptr<gallery::Context> context;
    std::unique_ptr<juce::Component> component;
};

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
        GalleryPage page (c.look, "widgets/sliders");
        ASSERT_NE (page.component, nullptr);
        EXPECT_EQ (gallery::windowBackground (*page.look).getARGB(), c.background);
        const auto picture = gallery::snapshot (*page.component);
        EXPECT_EQ (picture.getPixelAt (1, 1).getARGB(), c.background);
        EXPECT_EQ (picture.getPixelAt (picture.getWidth() - 2, picture.getHeight() - 2).getARGB(), c.background);
    }

    // A page that paints nothing itself still shows its look's background.
    GalleryPage page ("product", "widgets/sliders");
    juce::Component empty;
    empty.setSize (20, 20);
    EXPECT_EQ (gallery::snapshot (empty).getPixelAt (10, 10).getARGB(), 0xff262626u);
}

TEST (GalleryPictures, MixerPageShowsTheMasterSectionOnceItSlidIn)
{
    GalleryPage page ("product", "panels/mixer-kiv16");
    ASSERT_NE (page.component, nullptr);
    EXPECT_GT (page.context->settleMs, 0);
    auto* master = findDescendant<MasterSectionComponent> (*page.component);
    ASSERT_NE (master, nullptr);
    const auto area = page.component->getLocalArea (master->getParentComponent(), master->getBounds());
    EXPECT_TRUE (master->isVisible());
    ASSERT_TRUE (page.component->getLocalBounds().contains (area)) << area.toString();

    // Before its strips slid in, the column was empty: no light title text in its top rows.
    const auto picture = gallery::snapshot (*page.component);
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
        if (child->getName() != "menu")
            continue;
        ++menus;
        EXPECT_TRUE (child->isVisible());
        EXPECT_TRUE (page.component->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
    }
    // File, View, Setup, Help, the Setup menu's four submenus and the notification-area menu.
    EXPECT_EQ (menus, 9);
}
