/*
 * Reads interfaces, sample rates and ASIO buffer sizes through the driver's API. forEachInterface
 * walks the devices for two uses: listInterfaces looks at each and lets it close, while the
 * constructor stops at the matching serial number and keeps that handle until the destructor
 * closes it. pluggedSerials asks kivsim_list instead and opens nothing.
 */
#include "sim/audio/SimDriverConnection.h"

#include "sim/KivSimDriverApi.h"
#include "sim/KivSimHooks.h"

namespace kivsim
{
namespace
{
juce::String textOf (const uint16_t* utf16, size_t capacity)
{
    juce::String text;
    // The field need not end in a zero: reading stops at the first one or at capacity.
    for (size_t i = 0; i < capacity && utf16[i] != 0; ++i)
        text += (juce::juce_wchar) utf16[i];
    return text;
}

/** Calls f (handle, properties) for each interface the driver enumerates, each held
    open for the call; stops when f returns true and then keeps that handle open. */
template <typename Function>
TUsbAudioHandle forEachInterface (Function&& f)
{
    if (TUSBAUDIO_EnumerateDevices() != TSTATUS_SUCCESS)
        return nullptr;

    const auto count = TUSBAUDIO_GetDeviceCount();

    for (uint32_t i = 0; i < count; ++i)
    {
        TUsbAudioHandle h = nullptr;
        // An interface that cannot be opened is passed over and the walk goes on.
        if (TUSBAUDIO_OpenDeviceByIndex (i, &h) != TSTATUS_SUCCESS)
            continue;

        TUsbAudioDeviceProperties properties {};
        // f runs only when the properties could be read; otherwise the handle is closed below.
        const bool keep = TUSBAUDIO_GetDeviceProperties (h, &properties) == TSTATUS_SUCCESS && f (h, properties);

        // The caller owns the returned handle and has to close it.
        if (keep)
            return h;

        TUSBAUDIO_CloseDevice (h);
    }

    return nullptr;
}

std::string serialOf (const TUsbAudioDeviceProperties& p)
{
    return textOf (p.serialNumberString, std::size (p.serialNumberString)).toStdString();
}
} // namespace

std::vector<SimDriverConnection::Interface> SimDriverConnection::listInterfaces()
{
    std::vector<Interface> result;

    std::vector<KivSimInterface> plugged (64);
    // std::min caps the size at the 64 entries provided, whatever count kivsim_list returns.
    plugged.resize (std::min<size_t> (plugged.size(), kivsim_list (plugged.data(), (uint32_t) plugged.size())));

    forEachInterface ([&] (TUsbAudioHandle, const TUsbAudioDeviceProperties& p)
    {
        const auto serial = serialOf (p);
        const auto manufacturer = textOf (p.manufacturerString, std::size (p.manufacturerString));
        const auto product = textOf (p.productString, std::size (p.productString));

        // Matches the two sources by serial number: the name comes from the driver, the channel
        // count from the kivsim_list entry. An interface found in only one of them is left out.
        for (auto& i : plugged)
            if (serial == i.serial)
                result.push_back ({ serial, (manufacturer + " " + product).trim(), (int) i.asioOutputs });
        return false;
    });

    return result;
}

std::vector<std::string> SimDriverConnection::pluggedSerials()
{
    std::vector<KivSimInterface> plugged (64);
    plugged.resize (std::min<size_t> (plugged.size(), kivsim_list (plugged.data(), (uint32_t) plugged.size())));

    std::vector<std::string> serials;
    for (auto& i : plugged)
        serials.push_back (i.serial);
    return serials;
}

juce::Array<int> SimDriverConnection::getAsioBufferSizes()
{
    TUsbAudioAsioInstanceInfo info {};
    juce::Array<int> sizes;

    if (TUSBAUDIO_GetASIOInstanceInfo (0, &info) == TSTATUS_SUCCESS)
        for (auto size : info.bufferSizes)
            if (size != 0)
                sizes.add ((int) size);

    return sizes;
}

int SimDriverConnection::getAsioBufferSize()
{
    TUsbAudioAsioInstanceInfo info {};
    return TUSBAUDIO_GetASIOInstanceInfo (0, &info) == TSTATUS_SUCCESS ? (int) info.currentBufferSize : 0;
}

SimDriverConnection::SimDriverConnection (const std::string& serial)
{
    // With no match the handle stays null; getSampleRate then returns 0 and setSampleRate false.
    handle = forEachInterface ([&] (TUsbAudioHandle, const TUsbAudioDeviceProperties& p) { return serialOf (p) == serial; });
}

SimDriverConnection::~SimDriverConnection()
{
    if (handle != nullptr)
        TUSBAUDIO_CloseDevice (handle);
}

double SimDriverConnection::getSampleRate() const
{
    uint32_t rate = 0;
    return handle != nullptr && TUSBAUDIO_GetCurrentSampleRate (handle, &rate) == TSTATUS_SUCCESS ? (double) rate : 0.0;
}

bool SimDriverConnection::setSampleRate (double rate)
{
    // The cast drops any fraction, so 44100.5 is sent as 44100.
    return handle != nullptr && TUSBAUDIO_SetSampleRate (handle, (uint32_t) rate) == TSTATUS_SUCCESS;
}
} // namespace kivsim
