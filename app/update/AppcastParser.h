#pragma once

#include <juce_core/juce_core.h>

/** Reading a Sparkle appcast: the version of its newest release, and the comparison of
    two version texts ("v1.0.1", "1.1.0": numbers separated by ".", an optional "v" or "V"). */

/** The "sparkle:version" of the appcast's newest item, or empty text (with a diagnostic
    when the document is not an appcast with items). */
juce::String getLatestVersionNumber (const juce::XmlElement* appcast);

/** -1 when the first version is greater, 1 when the second is, 0 when they count as equal.
    Only as many components as the first version has are compared: "1.0" equals "1.0.1". */
int isVersionNumberGreater (const juce::String& first, const juce::String& second);
