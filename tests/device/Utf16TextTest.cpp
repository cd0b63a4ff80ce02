/*
 * Runs a table of UTF-16 fields through the decoder and compares each result with the expected
 * code points: decoding stops at a zero or at the field's end, and an unpaired surrogate becomes
 * 0xFFFD.
 */
#include "device/Utf16Text.h"

#include <gtest/gtest.h>

#include <vector>

using UacLib::Utf16Text;

TEST (Utf16Text, DecodesDriverFieldsWithoutReadingPastThem)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> field;   // all of it is what the decoder may read
        std::vector<juce::juce_wchar> expected;
    };

    // The pair works out as 0x10000 + (0xD83C - 0xD800) * 0x400 + (0xDFB5 - 0xDC00) = 0x1F3B5.
    const Case cases[] = {
        { "terminated", { 'K', 'I', 'V', 0, 'x' }, { 'K', 'I', 'V' } },
        { "filled to the end", { 'K', 'I', 'V' }, { 'K', 'I', 'V' } },
        { "empty", { 0, 'x' }, {} },
        { "no units", {}, {} },
        { "a pair outside the basic plane", { 'A', 0xD83C, 0xDFB5, 'B', 0 }, { 'A', 0x1F3B5, 'B' } },
        { "a pair in the last two units", { 'A', 0xD83C, 0xDFB5 }, { 'A', 0x1F3B5 } },
        { "a high surrogate in the last unit", { 'A', 0xD83C }, { 'A', 0xFFFD } },
        { "a high surrogate before the zero", { 'A', 0xD83C, 0, 0xDFB5 }, { 'A', 0xFFFD } },
        { "a high surrogate before a letter", { 0xD83C, 'B' }, { 0xFFFD, 'B' } },
        { "a low surrogate alone", { 0xDFB5, 'B' }, { 0xFFFD, 'B' } },
        { "Latin and CJK", { 0x00E9, 0x4E2D, 0 }, { 0x00E9, 0x4E2D } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A copy of exactly the field's size, so a read past it is caught by the sanitizer.
        std::unique_ptr<uint16_t[]> field (new uint16_t[c.field.size() + 0]);
        std::copy (c.field.begin(), c.field.end(), field.get());

        auto expected = c.expected;
        // The UTF-32 pointer carries no length, so the string needs this zero to end; for the
        // empty cases it is the only element.
        expected.push_back (0);
        EXPECT_EQ (Utf16Text::decode (field.get(), c.field.size()), juce::String (juce::CharPointer_UTF32 (expected.data())));
    }
}
