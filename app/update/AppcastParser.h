#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** Reading a Sparkle appcast: the version of its newest release, and the comparison of
    two version texts ("v1.0.1", "1.1.0": numbers separated by ".", an optional "v" or "V"). */

/** Reads an appcast document from bytes: null when they are not UTF-8 text or not XML.
    Guards the framework's XML reader, which is not safe on hostile text: broken or overlong
    UTF-8, zero bytes, a document type and malformed character references are refused;
    comments and processing instructions are taken out. */
std::unique_ptr<juce::XmlElement> parseAppcast (const void* data, size_t size);

/** The "sparkle:version" of the appcast's newest item, or empty text (with a diagnostic
    when the document is not an appcast with items). */
juce::String getLatestVersionNumber (const juce::XmlElement* appcast);

/** -1 when the first version is greater, 1 when the second is, 0 when they count as equal.
    Only as many components as the first version has are compared: "1.0" equals "1.0.1". */
int isVersionNumberGreater (const juce::String& first, const juce::String& second);
