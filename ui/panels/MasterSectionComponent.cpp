/*
 * Builds a strip per stereo output pair, keeps one of them active and replaces the whole set on
 * request. Strips and flex-box items are added together and share an index, on which the strip
 * callbacks, setActiveMix and the size animation rely. A rebuild runs in two steps: the strips
 * fade out, then a one-shot timer removes them and calls createMixMasters again, which makes strip
 * 0 active. resized works out the area the strips may fill and keeps it, so a rebuild can lay them
 * out without a size change.
 */
#include "ui/panels/MasterSectionComponent.h"

#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "modules/utility/FlexItemAnimator.h"
#include "products/ProductFactory.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/panels/ModernWindowContent.h"
#include "ui/panels/WindowContent.h"

MasterSectionComponent::MasterSectionComponent (WindowContent& windowContent, TessmarInterface& deviceObject,
                                                ProductFactory& productFactory, bool shouldShowIndicator)
    : content (windowContent),
      device (deviceObject),
      mixer (deviceObject.getMixerModel()),
      factory (productFactory),
      showIndicator (shouldShowIndicator),
      flexBox (juce::FlexBox::Direction::column, juce::FlexBox::Wrap::noWrap, juce::FlexBox::AlignContent::flexStart,
               juce::FlexBox::AlignItems::flexStart, juce::FlexBox::JustifyContent::flexStart)
{
    utility::FlexItemAnimator::getInstance();
    setName ("MasterSectionComponent");
    setOpaque (true);
    if (showIndicator)
        addAndMakeVisible (colourIndicator);
    // Sizing comes first because it runs resized, which fills layoutArea; createMixMasters lays
    // the strips out in that area.
    setSize (defaultWidth, defaultHeight);
    createMixMasters();
}

MasterSectionComponent::~MasterSectionComponent()
{
    // The flex-item animator holds the box weakly, so unfinished size animations just end.
    fadeAnimator.cancelAllAnimations (false);
    strips.clear();
}

void MasterSectionComponent::createMixMasters()
{
    if (mixer != nullptr)
    {
        auto* monitor = mixer->getMonitorControllerModel();
        const int outputs = mixer->getNumOutputChannels();
        // A last output without a partner gets no strip: five outputs give the pairs 0/1 and 2/3.
        for (int i = 0; i + 1 < outputs; i += 2)
        {
            auto* l = mixer->getOutputChannel (i);
            auto* r = mixer->getOutputChannel (i + 1);
            if (l == nullptr || r == nullptr)
                continue;
            // When the factory returns nothing the pair is skipped, so a strip's index counts the
            // strips built, not the output pairs.
            if (auto strip = factory.createMixMaster (*l, *r, monitor))
                addMixMaster (std::move (strip));
        }
    }

    flexBox.performLayout (layoutArea);
    setActiveMix (0);
}

void MasterSectionComponent::addMixMaster (std::unique_ptr<MixMasterBaseComponent> strip)
{
    const int index = strips.size();
    strip->setName ("MixMasterComponent " + juce::String (index));

    juce::Component::SafePointer<MasterSectionComponent> self (this);
    strip->setOnActivateRequest ([self, index] {
        if (self != nullptr)
            self->setActiveMix (index);
    });
    strip->setSecondaryCallback ([self, index] {
        if (self != nullptr)
            self->rebuildMixMasters (index);
    });

    auto* added = strips.add (std::move (strip));
    // The item starts with height 0 and gets its real height from the animation that setActiveMix
    // starts.
    flexBox.items.add (juce::FlexItem (*added).withWidth (220.0f).withHeight (0.0f));
    addAndMakeVisible (added);
}

void MasterSectionComponent::setActiveMix (int index)
{
    if (showIndicator)
        colourIndicator.setColourIndex (index, true);

    auto& animator = *utility::FlexItemAnimator::getInstance();
    for (int i = 0; i < strips.size(); ++i)
    {
        auto* strip = strips.getUnchecked (i);
        strip->setActive (i == index);
        // When the column is too short for all strips, the collapsed ones give up height and the
        // active one keeps its own.
        flexBox.items.getReference (i).flexShrink = i == index ? 0.0f : 1.0f;
        animator.animateItem (flexBox, i, 218.0f, (float) strip->getPreferredHeight(), stripAnimationMs, 0.0, 0.0);
    }

    activeMix = index;
    // The array returns null for an index out of range, so without strips nothing is announced.
    if (auto* strip = strips[index])
        AccessibilityAnnouncer::announce (*this, strip->getMixName() + " is the active cue mix",
                                          AccessibilityAnnouncer::Priority::low);

    // The modern content passes it to its strip containers.
    if (auto* modern = dynamic_cast<ModernWindowContent*> (&content))
        modern->setActiveMix (index);
}

void MasterSectionComponent::setCustomComponent (std::unique_ptr<juce::Component> component)
{
    if (customComponent != nullptr)
        removeChildComponent (customComponent.get());
    customComponent = std::move (component);
    if (customComponent != nullptr)
    {
        customComponent->setName ("CustomComponent");
        addAndMakeVisible (*customComponent);
    }
    resized();
}

void MasterSectionComponent::rebuildMixMasters (int index)
{
    if (rebuildPending)
        return;
    rebuildPending = true;
    rebuildIndex = index;

    for (auto* strip : strips)
        fadeAnimator.fadeOut (strip, rebuildFadeMs);

    juce::Component::SafePointer<MasterSectionComponent> self (this);
    // The delay is 10 ms longer than the 250 ms fade, so the strips have time to fade before they
    // are deleted.
    juce::Timer::callAfterDelay (rebuildDelayMs, [self] {
        if (self != nullptr)
            self->completeRebuild();
    });
}

void MasterSectionComponent::completeRebuild()
{
    if (! rebuildPending)
        return;
    // Cleared before the new strips are built, so that one of them can ask for a rebuild in its
    // turn.
    rebuildPending = false;

    fadeAnimator.cancelAllAnimations (false);

    for (auto* strip : strips)
        removeChildComponent (strip);
    // The items refer to the strips, so they are dropped before the strips are deleted.
    flexBox.items.clear();

    // The strip that asked may still be on the stack of its own notification: it goes last.
    std::unique_ptr<MixMasterBaseComponent> asking;
    if (juce::isPositiveAndBelow (rebuildIndex, strips.size()))
        asking.reset (strips.removeAndReturn (rebuildIndex));
    strips.clear();

    createMixMasters();
    asking.reset();
}

void MasterSectionComponent::paint (juce::Graphics& g)
{
    g.fillAll (CustomLookAndFeel::colourOr (*this, CustomColourIds::backgroundColourId, juce::Colour (0xff151618)));
    g.setColour (CustomLookAndFeel::colourOr (*this, CustomColourIds::masterSectionColourId, juce::Colour (0xff2f3032)));
    g.drawVerticalLine (0, 0.0f, (float) getHeight());
    g.drawVerticalLine (getWidth() - 1, 0.0f, (float) getHeight());
}

void MasterSectionComponent::resized()
{
    auto area = getLocalBounds();
    area.setX (area.getX() + 1);
    // One pixel on each side stays free for the lines drawn in paint: a width of 220 leaves 218,
    // the width the strips are animated to.
    area.setWidth (juce::jmax (0, getWidth() - 2));

    if (showIndicator)
    {
        // The indicator's bounds reach down to 80, but the strips start one pixel below the height
        // it reports.
        colourIndicator.setBounds (area.getX(), area.getY(), area.getWidth(), juce::jmax (0, 80 - area.getY()));
        area.removeFromTop (juce::jmin (colourIndicator.getIndicatorHeight() + 1, area.getHeight()));
    }

    // The foot is cut off before the strips get the rest; it takes 180 pixels, or whatever height
    // is left if that is less.
    if (customComponent != nullptr)
        customComponent->setBounds (area.removeFromBottom (juce::jmin (maximumFootHeight, area.getHeight())));

    layoutArea = area;
    flexBox.performLayout (layoutArea);
}
