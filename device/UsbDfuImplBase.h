#pragma once

#include <juce_core/juce_core.h>

namespace UacLib
{
/** The firmware-transfer operations behind a UsbDfu. */
class UsbDfuImplBase
{
public:
    virtual ~UsbDfuImplBase() = default;

    virtual int startDownload() = 0;
    virtual int startUpload() = 0;

    /** 3 while a transfer is under way or segments of a download remain; otherwise
        5 when the last transfer finished, else 6. Returns the operation's own status. */
    virtual int getStatus (int& status) = 0;

    virtual int revertToFactoryImage() = 0;
    virtual void getProgress (juce::uint64& done, juce::uint64& total) = 0;
    virtual bool isBusy() = 0;
};
} // namespace UacLib
