#include "device/UacTopology.h"

#include "device/DebugLog.h"
#include "device/DriverLibrary.h"
#include "device/UacStatus.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"

namespace UacLib
{
namespace
{
constexpr uint32_t asioPreferredSizeFlags = 0x10000;

void pollWithTheClock (PollingTimer::Listener* clockEntity)
{
    if (auto* timer = PollingTimer::getInstance())
        timer->addListener (clockEntity);
}

template <typename Entity>
Entity* findById (const juce::OwnedArray<Entity>& list, int id)
{
    for (auto* e : list)
        if (e->getId() == id)
            return e;
    return nullptr;
}
} // namespace

UacTopology::UacTopology (UsbDevice* d) : device (d)
{
    if (device == nullptr)
        return;

    if (auto configuration = device->getConfigurationDescriptor (0))
        parse (*configuration);
}

UacTopology::UacTopology (const UsbConfigurationDescriptor& configuration, UsbDevice* d) : device (d)
{
    parse (configuration);
}

UacTopology::~UacTopology()
{
    // Units may be asked for their channels through the topology while it goes: clear
    // the clocks first (they leave the polling clock), then the rest.
    clockSelectors.clear();
    clockSources.clear();
    extensionUnits.clear();
    featureUnits.clear();
    mixerUnits.clear();
    outputTerminals.clear();
    inputTerminals.clear();
    header.reset();
}

void UacTopology::parse (const UsbConfigurationDescriptor& configuration)
{
    auto isClassSpecific = [] (const UsbDescriptor& d, int subtype)
    {
        return d.getDescriptorType() == classSpecificInterface && d.getLength() >= 3 && d.getByte (2) == subtype;
    };

    // Everything before the AudioControl header is stepped over.
    int n = 0;
    std::unique_ptr<UsbDescriptor> d;
    for (;; ++n)
    {
        d = configuration.getDescriptor (n);
        if (d == nullptr)
            return;
        if (isClassSpecific (*d, headerSubtype))
            break;
    }

    // The block ends at its total length, or at the next interface should the header
    // claim more than its interface holds.
    const auto totalLength = UacHeader (*d, this).getTotalLength();
    size_t count = 0;

    for (int i = n; (d = configuration.getDescriptor (i)) != nullptr && count < (size_t) totalLength; ++i)
    {
        if (i > n && d->getDescriptorType() == interfaceDescriptor)
            break;

        if (d->getDescriptorType() == classSpecificInterface && d->getLength() >= 3)
            addEntity (*d);

        count += d->getLength();
    }
}

void UacTopology::addEntity (const UsbDescriptor& d)
{
    switch (d.getByte (2))
    {
        case headerSubtype:         header = std::make_unique<UacHeader> (d, this); break;
        case inputTerminalSubtype:  inputTerminals.add (new UacInputTerminal (d, this)); break;
        case outputTerminalSubtype: outputTerminals.add (new UacOutputTerminal (d, this)); break;
        case mixerUnitSubtype:      mixerUnits.add (new UacMixerUnit (d, this)); break;
        case featureUnitSubtype:    featureUnits.add (new UacFeatureUnit (d, this)); break;
        case extensionUnitSubtype:  extensionUnits.add (new UacExtensionUnit (d, this)); break;

        case clockSourceSubtype:    pollWithTheClock (clockSources.add (new UacClockSource (d, this))); break;
        case clockSelectorSubtype:  pollWithTheClock (clockSelectors.add (new UacClockSelector (d, this))); break;
        default: break; // selector, effect and processing units, multipliers, rate converters
    }
}

UacAudioUnitBase* UacTopology::findEntity (int id) const
{
    if (auto* e = findById (inputTerminals, id))  return e;
    if (auto* e = findById (outputTerminals, id)) return e;
    if (auto* e = findById (mixerUnits, id))      return e;
    if (auto* e = findById (featureUnits, id))    return e;
    return findById (extensionUnits, id);
}

UacClockSource* UacTopology::findClockSource (int id) const
{
    return findById (clockSources, id);
}

UacExtensionUnit* UacTopology::findExtensionUnit (int extensionCode, int id) const
{
    for (auto* e : extensionUnits)
        if (e->getExtensionCode() == extensionCode && e->getId() == id)
            return e;
    return nullptr;
}

int UacTopology::readAsioInfo (TUsbAudioAsioInstanceInfo& info) const
{
    if (device == nullptr || device->getDriver().TUSBAUDIO_GetASIOInstanceInfo == nullptr)
        return statusFailure;

    info = {};
    return device->getDriver().TUSBAUDIO_GetASIOInstanceInfo (0, &info) == TSTATUS_SUCCESS ? statusSuccess : statusFailure;
}

int UacTopology::getAsioBufferSize (int& size) const
{
    TUsbAudioAsioInstanceInfo info;
    const auto status = readAsioInfo (info);
    if (status == statusSuccess)
        size = (int) info.currentBufferSize;
    return status;
}

int UacTopology::isAsioBufferSizeSupported (int size, bool& supported) const
{
    TUsbAudioAsioInstanceInfo info;
    const auto status = readAsioInfo (info);
    if (status != statusSuccess)
        return status;

    // An unused entry is 0, which is no buffer size.
    supported = false;
    for (auto listed : info.bufferSizes)
        if (listed != 0 && (int64_t) listed == size)
            supported = true;

    return statusSuccess;
}

int UacTopology::setAsioBufferSize (int size) const
{
    TUsbAudioAsioInstanceInfo info;
    if (readAsioInfo (info) != statusSuccess || device->getDriver().TUSBAUDIO_SetASIOBufferPreferredSize == nullptr)
        return statusFailure;

    if (device->getDriver().TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId, (uint32_t) size, asioPreferredSizeFlags) != TSTATUS_SUCCESS)
        return statusFailure;

    debugLog ("Setting ASIO Buffer to " + juce::String (size) + " samples.");
    return statusSuccess;
}

int UacTopology::setStreamingMode (int mode) const
{
    if (device == nullptr || device->getDriver().TUSBAUDIO_SetDeviceStreamingMode == nullptr)
        return statusFailure;

    return device->getDriver().TUSBAUDIO_SetDeviceStreamingMode (device->getHandle(), (uint32_t) mode, 1) == TSTATUS_SUCCESS
               ? statusSuccess : statusFailure;
}
} // namespace UacLib
