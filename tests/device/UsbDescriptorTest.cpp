/*
 * Checks how raw descriptor bytes are parsed and how a control request keeps its fields, using
 * byte arrays written in the tests, with no device or driver. The configuration cases put bytes
 * after a shared nine-byte header and ask which descriptors the walk finds. Broken lengths have to
 * end the walk or read as 0.
 */
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbControlRequest.h"
#include "device/UsbDevice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace UacLib;

namespace
{
// A temporary vector lives to the end of the full expression, so a query chained in the same
// statement still sees its bytes.
UsbConfigurationDescriptor configuration (const std::vector<uint8_t>& bytes)
{
    return UsbConfigurationDescriptor (bytes.data(), bytes.size(), nullptr);
}

// Bytes 2 and 3, the total length, stay 0 even after descriptors are appended, so the walk must be
// bounded by the size passed in.
const std::vector<uint8_t> configurationHeader { 9, 2, 0, 0, 1, 1, 0, 0x80, 50 };

std::vector<uint8_t> with (std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (UsbDescriptor, TypeIsTheSecondByteOnlyWhenTheLengthCoversIt)
{
    struct Case { std::vector<uint8_t> bytes; uint8_t type; };
    const Case cases[] = {
        { { 9, 4, 0, 0, 0, 1, 1, 0x20, 0 }, 4 },
        { { 2, 36 }, 36 },
        { { 9, 4, 0 }, 0 },   // claims 9 bytes, holds 3
        { { 1 }, 0 },
        { {}, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UsbDescriptor (c.bytes.data(), c.bytes.size(), nullptr).getDescriptorType(), c.type);
}

TEST (UsbConfigurationDescriptor, WalksTheDescriptorsAfterItsOwn)
{
    // 9 + 9 + 3 = 21 bytes: index 0 starts at offset 9, index 1 at offset 18, and the walk ends at
    // 21.
    const auto bytes = with (configurationHeader, { 9, 4, 0, 0, 0, 1, 1, 0x20, 0,   3, 36, 1 });
    const auto config = configuration (bytes);

    auto first = config.getDescriptor (0);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getDescriptorType(), 4);
    EXPECT_EQ (first->getLength(), 9u);

    auto second = config.getDescriptor (1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getDescriptorType(), 36);
    EXPECT_EQ (second->getByte (2), 1);
    EXPECT_EQ (second->getByte (3), 0) << "past its length reads 0";

    EXPECT_EQ (config.getDescriptor (2), nullptr);
    EXPECT_EQ (config.getDescriptor (-1), nullptr);
}

TEST (UsbConfigurationDescriptor, StopsAtBrokenLengths)
{
    // A zero length would loop for ever; a length past the end would read past the buffer.
    EXPECT_EQ (configuration (with (configurationHeader, { 0, 4, 1, 2 })).getDescriptor (0), nullptr);
    EXPECT_EQ (configuration (with (configurationHeader, { 200, 4, 1, 2 })).getDescriptor (0), nullptr);
    EXPECT_EQ (configuration ({ 200, 2 }).getDescriptor (0), nullptr);
    EXPECT_EQ (configuration ({}).getDescriptor (0), nullptr);
}

TEST (UsbConfigurationDescriptor, RecognisesAnAudioClassInterface)
{
    // The interface class is the byte at index 5: 1 is audio, 3 is HID, and a descriptor of length
    // 5 ends just before it.
    EXPECT_TRUE (isAudioDevice (configuration (with (configurationHeader, { 9, 4, 0, 0, 0, 1, 1, 0x20, 0 }))));
    EXPECT_FALSE (isAudioDevice (configuration (with (configurationHeader, { 9, 4, 0, 0, 0, 3, 0, 0, 0 })))) << "HID";
    EXPECT_FALSE (isAudioDevice (configuration (with (configurationHeader, { 5, 4, 0, 0, 0 })))) << "too short for a class";
    EXPECT_FALSE (isAudioDevice (configuration (configurationHeader)));
    EXPECT_FALSE (isAudioDevice (static_cast<UsbDevice*> (nullptr)));
}

TEST (UsbControlRequest, KeepsTheDirectionBitOfAGet)
{
    const uint8_t value[] = { 1, 2 };
    // Bit 7 of the first argument is the direction: set in 0xA1, clear in 0x21. A GET passes no
    // bytes, yet its data must already have the requested size.
    const UsbControlRequest get (0xA1, 0x01, 1, 0x0100, 0x2900, nullptr, 4);
    const UsbControlRequest set (0x21, 0x01, 1, 0x0100, 0x2900, value, 2);

    EXPECT_EQ (get.bmRequestType, 0xA1);
    EXPECT_TRUE (get.isDeviceToHost());
    EXPECT_EQ (get.data.getSize(), 4u);

    EXPECT_EQ (set.bmRequestType, 0x21);
    EXPECT_FALSE (set.isDeviceToHost());
    EXPECT_EQ (set.data[1], 2);
}
