/*
 * Builds the common top of a preset page, a logo over two centred headings, and fades five parts
 * in each time the page becomes visible. A derived page registers its three parts with
 * setAnimatedParts. Its resized calls layOutTop, places the rest and ends with layoutChanged,
 * which records where the fade must leave each part.
 */
#include "ui/panels/PresetPageBase.h"

#include "products/ProductDefinition.h"
#include "products/ProductResources.h"

PresetPageBase::PresetPageBase (const ProductDefinition& product, const juce::String& prefix,
                                const juce::String& firstHeading)
{
    int n = 1;
    for (auto* heading : { &heading1, &heading2 })
    {
        heading->setName (prefix + " Heading" + juce::String (n++) + " Label");
        heading->setJustificationType (juce::Justification::centred);
        heading->setFont (juce::Font (60.0f).withExtraKerningFactor (0.1f));
        heading->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*heading);
    }
    heading1.setText (TRANS (firstHeading), juce::dontSendNotification);
    heading2.setText (TRANS ("CONFIGURATION"), juce::dontSendNotification);

    // An empty resource or undecodable data leaves logo null; the page then shows none, yet
    // layOutTop still takes its band.
    const auto& resource = product.getResource (ProductResources::familyLogo);
    if (! resource.isEmpty())
        logo = juce::Drawable::createFromImageData (resource.data, resource.size);
    if (logo != nullptr)
    {
        logo->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*logo);
    }

    parts[0] = &heading1;
    parts[1] = &heading2;
}

PresetPageBase::~PresetPageBase()
{
    // The derived page's own members are already destroyed here, so parts may dangle; no further
    // tick may reach them.
    animator.stopTimer();
}

void PresetPageBase::setAnimatedParts (juce::Component& field, juce::Component& mainButton, juce::Component& fileButton)
{
    parts[2] = &field;
    parts[3] = &mainButton;
    parts[4] = &fileButton;
}

juce::Rectangle<int> PresetPageBase::layOutTop()
{
    auto area = getLocalBounds().reduced (margin);
    const auto logoArea = area.removeFromTop (juce::jmin (logoBand, area.getHeight()));
    if (logo != nullptr)
        logo->setTransformToFit (logoArea.toFloat(), juce::RectanglePlacement::centred);
    heading1.setBounds (area.removeFromTop (juce::jmin (headingBand, area.getHeight())));
    heading2.setBounds (area.removeFromTop (juce::jmin (headingBand, area.getHeight())));
    return area;
}

// area loses the whole band, not just the component's height: a 300 by 40 field in a 360 by 160
// band lands 30 from its left and 60 from its top.
void PresetPageBase::placeInBand (juce::Component& c, juce::Rectangle<int>& area, int width, int height, int bandHeight)
{
    const auto band = area.removeFromTop (juce::jmin (bandHeight, area.getHeight()));
    c.setBounds (band.withSizeKeepingCentre (juce::jmin (width, band.getWidth()), juce::jmin (height, band.getHeight())));
}

void PresetPageBase::layoutChanged()
{
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != nullptr)
            targets[i] = parts[i]->getBounds();
}

void PresetPageBase::visibilityChanged()
{
    if (isVisible())
    {
        startFadeIn();
        return;
    }

    animator.cancel();
    for (auto* part : parts)
        if (part != nullptr)
            part->setAlpha (0.0f);
}

void PresetPageBase::startFadeIn()
{
    animator.cancel();
    layoutChanged();
    batch.clear();
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (parts[i] == nullptr)
            continue;
        parts[i]->setAlpha (0.0f);
        // The entry refers to targets[i] instead of copying it, so a later layoutChanged writes
        // into the rectangle the batch sees. The last part starts at 750 ms and takes 500, so the
        // whole fade ends at 1250 ms.
        batch.push_back ({ parts[i], false, std::cref (targets[i]), 1.0f, fadeStartMs[i], fadeMs, 0.0, 0.0 });
    }
    animator.animate (batch);
}

void PresetPageBase::finishAnimation()
{
    animator.cancel();
    for (auto* part : parts)
        if (part != nullptr)
        {
            // Alpha is set after the cancel, so the part ends opaque whatever alpha the cancelled
            // animation had reached.
            juce::Desktop::getInstance().getAnimator().cancelAnimation (part, true);
            part->setAlpha (1.0f);
        }
}
