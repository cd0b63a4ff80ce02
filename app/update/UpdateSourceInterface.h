#pragma once

#include <juce_core/juce_core.h>

/** What the firmware source chooser asks of its body. */
class UpdateSourceInterface
{
public:
    virtual ~UpdateSourceInterface() = default;

    /** The chosen image's path; empty when there is none. */
    virtual juce::String getFirmwareFilePath() = 0;
};
