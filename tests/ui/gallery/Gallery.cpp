/*
 * Keeps the two registries that static registrar objects fill before main, and holds the drawing
 * steps a page goes through. The registrars append to function-level lists; pages and looks hand
 * out sorted copies, while findLook searches the stored list itself. Board and snapshot take their
 * background from the same windowBackground, so a page and its surroundings match.
 */
#include "tests/ui/gallery/Gallery.h"

#include "ui/look/CustomColourIds.h"
#include "ui/widgets/MeterTimer.h"

#include <algorithm>

namespace gallery
{
namespace
{
// Function-level statics: registrars in other files run before main, in any order.
std::vector<Page>& pageList()
{
    static std::vector<Page> list;
    return list;
}

std::vector<Look>& lookList()
{
    static std::vector<Look> list;
    return list;
}

template <class Entry>
std::vector<Entry> sortedByName (std::vector<Entry> entries)
{
    // Stable, so entries of equal name keep the order in which they were registered.
    std::stable_sort (entries.begin(), entries.end(), [] (auto& a, auto& b) { return a.name < b.name; });
    return entries;
}
} // namespace

void Board::caption (const juce::String& text, juce::Rectangle<int> bounds)
{
    auto label = std::make_unique<juce::Label> (text, text);
    label->setFont (juce::Font (11.0f));
    label->setJustificationType (juce::Justification::centred);
    // Read when the caption is made: a board without a parent or a look of its own takes the
    // default look here, and a later change of look leaves the text colour as it was.
    const auto background = windowBackground (getLookAndFeel());
    label->setColour (juce::Label::textColourId, background.contrasting (0.6f));
    add (std::move (label), bounds);
}

void Board::paint (juce::Graphics& g)
{
    g.fillAll (windowBackground (getLookAndFeel()));
}

juce::Colour windowBackground (const juce::LookAndFeel& look)
{
    return look.isColourSpecified (CustomColourIds::backgroundColourId) ? look.findColour (CustomColourIds::backgroundColourId)
                                                                         : look.findColour (juce::ResizableWindow::backgroundColourId);
}

juce::Image snapshot (juce::Component& page)
{
    juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (windowBackground (page.getLookAndFeel()));
    // Drawn over the fill, so whatever the page leaves unpainted shows the look's background.
    g.drawImageAt (page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f), 0, 0);
    return image;
}

void Context::tick (int n) const
{
    for (int i = 0; i < n; ++i)
        MeterTimer::getInstance()->timerCallback();
}

void Context::settleNow()
{
    // The loop runs once for the longest time asked: requests of 200 and 350 ms give 350. The
    // steps follow in the order they were added.
    if (settleMs > 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
    for (auto& step : lastSteps)
        step();
}

std::vector<Page> pages() { return sortedByName (pageList()); }
std::vector<Look> looks() { return sortedByName (lookList()); }

// Points into the registry, so a look registered later may move the entry and end the pointer's
// validity. Of two looks with one name, the first registered is found.
const Look* findLook (const juce::String& name)
{
    for (auto& l : lookList())
        if (l.name == name)
            return &l;
    return nullptr;
}

PageRegistrar::PageRegistrar (const char* name, PageFactory make)
{
    pageList().push_back ({ name, std::move (make) });
}

LookRegistrar::LookRegistrar (const char* name, LookFactory make)
{
    lookList().push_back ({ name, std::move (make) });
}
} // namespace gallery
