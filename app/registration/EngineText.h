#pragma once

#include <juce_core/juce_core.h>

/** Text as it passes between the program and the browser's engine host. */
class EngineText
{
public:
    /** Text from the host. The host reads WebKit's UTF-8 one byte per character; text that
        reads so (every character below U+0100, and those bytes valid UTF-8) is decoded as
        UTF-8. Any other text is returned as it is. */
    static juce::String fromHost (const juce::String& text);

    /** The address of a page that shows the text as it stands: plain text in UTF-8, every
        byte but letters, digits and "_-.~" percent-encoded. */
    static juce::String plainTextPage (const juce::String& text);
};
