#pragma once

#include "device/UsbDescriptor.h"

#include <memory>

namespace UacLib
{
/** A whole USB configuration: the configuration descriptor and everything after it. */
class UsbConfigurationDescriptor : public UsbDescriptor
{
public:
    using UsbDescriptor::UsbDescriptor;

    /** The n-th descriptor after the configuration descriptor's own (n from 0), or null
        when the walk passes the end, meets a zero length or a descriptor running past the end. */
    std::unique_ptr<UsbDescriptor> getDescriptor (int n) const;

    /** True when the configuration holds an interface descriptor of the audio class. */
    bool hasAudioInterface() const;
};
} // namespace UacLib
