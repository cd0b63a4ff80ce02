// What the bodies of the firmware dialogues draw, by a few pixel facts.

#include "app/update/FirmwareUpdateDialogueComponent.h"
#include "app/update/ModernFirmwareUpdateComponent.h"
#include "app/update/ModernUpdateSourceComponent.h"
#include "app/update/UpdateSourceComponent.h"
#include "tests/app/update/FeedServer.h"
#include "ui/look/CustomColourIds.h"

#include <gtest/gtest.h>

namespace
{
juce::Image render (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

float brightnessAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getPerceivedBrightness();
}
} // namespace

TEST (UpdateDialogueDrawing, ModernBodiesFillWithTheLooksBackgroundColour)
{
    updatetest::FeedServer feed (500, 1000);
    juce::LookAndFeel_V4 look;
    look.setColour (CustomColourIds::backgroundColourId, juce::Colour (0xff123456));

    ModernFirmwareUpdateComponent firmware;
    ModernUpdateSourceComponent source ("KIV 16", "firmware");

    for (juce::Component* body : { static_cast<juce::Component*> (&firmware), static_cast<juce::Component*> (&source) })
    {
        body->setLookAndFeel (&look);
        const auto image = render (*body);
        EXPECT_EQ (image.getWidth(), 400);
        EXPECT_EQ (image.getHeight(), 300);
        EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff123456));
        EXPECT_EQ (image.getPixelAt (395, 150), juce::Colour (0xff123456));
        // The divider below the heading (margin 20, heading 16, gap 12).
        EXPECT_NE (image.getPixelAt (200, 49), juce::Colour (0xff123456));
        body->setLookAndFeel (nullptr);
    }
}

TEST (UpdateDialogueDrawing, ProgressFillsTheBarFromTheLeft)
{
    ModernFirmwareUpdateComponent body;

    body.setProgress (0.5);
    // The bar keeps its own value; its timer moves the drawn value towards it.
    for (int i = 0; i < 50; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    juce::ProgressBar* progress = nullptr;
    for (auto* child : body.getChildren())
        if (child->getName() == "Progress Bar")
            progress = dynamic_cast<juce::ProgressBar*> (child);
    ASSERT_NE (progress, nullptr);
    // Centred in the 70 px below the divider (margin 20, heading 16, gap 12, divider 2).
    EXPECT_EQ (progress->getBounds(), juce::Rectangle<int> (49, 69, 302, 32));

    const auto image = render (*progress);
    const int y = image.getHeight() / 2;
    EXPECT_GT (std::abs (brightnessAt (image, 40, y) - brightnessAt (image, 260, y)), 0.05f)
        << "the filled left half differs from the empty right half";
}

TEST (UpdateDialogueDrawing, ClassicBodiesDrawTheirPictures)
{
    updatetest::FeedServer feed (500, 1000);
    FirmwareUpdateDialogueComponent firmware;
    UpdateSourceComponent source ("KIV 16", "firmware");

    for (juce::Component* body : { static_cast<juce::Component*> (&firmware), static_cast<juce::Component*> (&source) })
    {
        const auto image = render (*body);
        // The dark title band with light lettering, over a lighter panel.
        EXPECT_LT (brightnessAt (image, 5, 20), 0.25f);
        EXPECT_GT (brightnessAt (image, 5, 120), 0.25f);
        bool lettering = false;
        for (int x = 100; x < 300 && ! lettering; ++x)
            lettering = brightnessAt (image, x, 30) > 0.7f;
        EXPECT_TRUE (lettering);
    }
}
