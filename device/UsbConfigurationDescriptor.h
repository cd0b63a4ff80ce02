#pragma once

#include "device/UsbDescriptor.h"

#include <memory>
#include <vector>

namespace UacLib
{
/** A whole USB configuration: the configuration descriptor and everything after it. */
class UsbConfigurationDescriptor : public UsbDescriptor
{
public:
    /** Walks the descriptors once; every later look-up uses the offsets found. */
    UsbConfigurationDescriptor (const void* bytes, size_t length, UsbDevice* device);

    /** The n-th descriptor after the configuration descriptor's own (n from 0), or null
        when the walk passes the end, meets a zero length or a descriptor running past the end. */
    std::unique_ptr<UsbDescriptor> getDescriptor (int n) const;

    /** How many descriptors getDescriptor gives. */
    int getNumDescriptors() const noexcept { return (int) offsets.size(); }

    /** True when the configuration holds an interface descriptor of the audio class. */
    bool hasAudioInterface() const;

private:
    std::vector<size_t> offsets;   // of each descriptor after the configuration descriptor's own
};
} // namespace UacLib
