// Text between the program and the browser's engine host: the host's byte-per-character
// reading of WebKit's UTF-8 undone, and the address of a page showing a text.

#include "app/registration/EngineText.h"

#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

/** Each byte of the text as one character, as the host reads it. */
juce::String bytePerCharacter (const char* text)
{
    juce::String result;
    // The cast through unsigned char keeps bytes from 0x80 up positive where char is signed: the
    // bytes c3 a9 become the two characters U+00C3 and U+00A9.
    for (auto* p = text; *p != 0; ++p)
        result += juce::String::charToString ((juce::juce_wchar) (unsigned char) *p);
    return result;
}

TEST (EngineText, TheHostsReadingIsUndoneOnlyWhereItWasOne)
{
    // Only the first case changes. A lone e9 opens a three-byte sequence that never comes, c0 bc
    // is a two-byte spelling of '<' that UTF-8 forbids, and e2 80 lacks its third byte, so these
    // stay as they are. Decoded curly quotes lie above U+00FF and cannot have been single bytes.
    // The overlong literal is split before b, which would otherwise be read as another hex digit.
    struct Case
    {
        const char* what;
        juce::String fromHost, expected;
    } cases[] = {
        { "UTF-8 read byte per character", bytePerCharacter ("Error resolving \xe2\x80\x9cregister.example.invalid\xe2\x80\x9d: Name or service not known"),
          utf8 ("Error resolving \xe2\x80\x9cregister.example.invalid\xe2\x80\x9d: Name or service not known") },
        { "ASCII", "Load request cancelled", "Load request cancelled" },
        { "empty", "", "" },
        { "Latin-1 that is no UTF-8", bytePerCharacter ("caf\xe9"), bytePerCharacter ("caf\xe9") },
        { "an overlong form", bytePerCharacter ("a\xc0\xbc" "b"), bytePerCharacter ("a\xc0\xbc" "b") },
        { "a sequence cut short", bytePerCharacter ("end \xe2\x80"), bytePerCharacter ("end \xe2\x80") },
        { "text already decoded", utf8 ("\xe2\x80\x9cquoted\xe2\x80\x9d \xc3\xa9"), utf8 ("\xe2\x80\x9cquoted\xe2\x80\x9d \xc3\xa9") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (EngineText::fromHost (c.fromHost), c.expected) << c.what;
}

TEST (EngineText, APlainTextPageHoldsTheTextPercentEncodedAsUtf8)
{
    // Letters, digits and ~ _ - . stay as they are. Other characters are escaped byte by byte: é
    // gives %C3%A9, and a literal % gives %25 so that it is not taken for an escape.
    struct Case
    {
        juce::String text;
        const char* expected;
    } cases[] = {
        { utf8 ("Error resolving \xe2\x80\x9cx.invalid\xe2\x80\x9d: Name"),
          "data:text/plain;charset=utf-8,Error%20resolving%20%E2%80%9Cx.invalid%E2%80%9D%3A%20Name" },
        { "100% #1 & a/b?c=d", "data:text/plain;charset=utf-8,100%25%20%231%20%26%20a%2Fb%3Fc%3Dd" },
        { utf8 ("caf\xc3\xa9 ~_-."), "data:text/plain;charset=utf-8,caf%C3%A9%20~_-." },
        { "", "data:text/plain;charset=utf-8," },
    };

    for (const auto& c : cases)
    {
        const auto page = EngineText::plainTextPage (c.text);
        EXPECT_EQ (page, juce::String (c.expected));
        // The header holds no comma, so everything after the first one is the text, and unescaping
        // it has to give back the original.
        EXPECT_EQ (juce::URL::removeEscapeChars (page.fromFirstOccurrenceOf (",", false, false)), c.text);
    }
}
} // namespace
