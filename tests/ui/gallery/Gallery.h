#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The gallery: every widget, panel and window page drawn in every look. Each area
    registers its own pages, and each look itself, from a source file of its own:

        GALLERY_PAGE ("widgets/meters", [] (gallery::Context& context) { ... return component; });
        GALLERY_LOOK ("sketch", [] { return std::make_unique<SketchLookAndFeel>(); });

    A page is built after its look became the default look; it sizes itself (400 by 300
    when it does not) and may move its meters with Context::tick. Every page is drawn on its
    look's window background; a page that animates as it opens asks for the message loop to
    run with Context::settle before it is drawn, and for steps after it with
    Context::whenSettled. */
namespace gallery
{
struct Context
{
    Context (juce::String nameOfLook, juce::LookAndFeel& lookToUse) : lookName (std::move (nameOfLook)), look (lookToUse) {}

    juce::String lookName;
    juce::LookAndFeel& look;

    /** Runs the shared meter timer for n ticks (the timer is paused while pages are drawn). */
    void tick (int n = 1) const;

    /** Asks for the message loop to run this long once the page is made and sized, so that
        its opening animations (slides, fades) have finished when it is drawn. */
    void settle (int milliseconds) { settleMs = juce::jmax (settleMs, milliseconds); }

    /** Asks for a last step just before the page is drawn, after the message loop ran: for what
        the page's timers would otherwise leave in motion (meters brought to rest). */
    void whenSettled (std::function<void()> step) { lastSteps.push_back (std::move (step)); }

    /** What happens between making a page and drawing it: the message loop for the time asked,
        then the last steps. */
    void settleNow();

    int settleMs = 0;
    std::vector<std::function<void()>> lastSteps;
};

/** The colour a look's windows are painted with: its own background colour where the look
    gives one, else the framework's window background. */
juce::Colour windowBackground (const juce::LookAndFeel& look);

/** The page drawn as the user sees it: on its look's window background. */
juce::Image snapshot (juce::Component& page);

using PageFactory = std::function<std::unique_ptr<juce::Component> (Context&)>;
using LookFactory = std::function<std::unique_ptr<juce::LookAndFeel>()>;

struct Page
{
    juce::String name;
    PageFactory make;
};

struct Look
{
    juce::String name;
    LookFactory make;
};

/** A page's canvas: the look's window background, the components it owns, and captions. */
class Board : public juce::Component
{
public:
    Board (int width, int height) { setSize (width, height); }

    /** Takes the component over and places it. */
    template <class ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        auto& c = *component;
        c.setBounds (bounds);
        addAndMakeVisible (c);
        owned.emplace_back (std::move (component));
        return c;
    }

    /** A small caption in the look's default text colour. */
    void caption (const juce::String& text, juce::Rectangle<int> bounds);

    void paint (juce::Graphics& g) override;

private:
    std::vector<std::unique_ptr<juce::Component>> owned;
};

/** In registration order within a source file; sorted by name when read. */
std::vector<Page> pages();
std::vector<Look> looks();

/** The registered look of that name, or null. */
const Look* findLook (const juce::String& name);

struct PageRegistrar
{
    PageRegistrar (const char* name, PageFactory make);
};

struct LookRegistrar
{
    LookRegistrar (const char* name, LookFactory make);
};
} // namespace gallery

#define GALLERY_JOIN2(a, b) a##b
#define GALLERY_JOIN(a, b) GALLERY_JOIN2 (a, b)
#define GALLERY_PAGE(name, ...) static const gallery::PageRegistrar GALLERY_JOIN (galleryPage_, __LINE__) (name, __VA_ARGS__);
#define GALLERY_LOOK(name, ...) static const gallery::LookRegistrar GALLERY_JOIN (galleryLook_, __LINE__) (name, __VA_ARGS__);
