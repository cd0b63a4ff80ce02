// The test hooks declared in KivSimHooks.h.

#include "sim/KivSimHooks.h"

#include "sim/SimDriver.h"
#include "sim/SimFirmware.h"
#include "sim/SimModel.h"
#include "sim/SimPlugStore.h"
#include "sim/SimStatus.h"

#include <algorithm>
#include <cstring>

using namespace kivsim;

namespace
{
std::string textOrEmpty (const char* text)
{
    return text != nullptr ? text : std::string();
}

template <size_t size>
void copyField (char (&field)[size], const std::string& text)
{
    const auto n = std::min (text.size(), size - 1);
    std::memcpy (field, text.data(), n);
    field[n] = 0;
}
} // namespace

extern "C" {

uint32_t kivsim_plug (const char* model, const char* serial, int32_t release, uint32_t* status)
{
    uint32_t ignored = 0;
    auto& result = status != nullptr ? *status : ignored;

    const auto* m = model != nullptr ? SimModel::find (model) : nullptr;
    if (m == nullptr)
    {
        result = SimStatus::unknownModel;
        return 0;
    }

    if (release != KIVSIM_DEFAULT_RELEASE && (release < 0 || release > 0xFFFF))
    {
        result = SimStatus::invalidParameter;
        return 0;
    }

    const auto bcd = release == KIVSIM_DEFAULT_RELEASE ? m->defaultRelease : (uint16_t) release;
    SimPlugStore::Record plugged;
    result = SimPlugStore::fromEnvironment().plug (*m, textOrEmpty (serial), bcd, plugged);
    return result == SimStatus::success ? plugged.connectionId : 0;
}

int kivsim_unplug (const char* serial)
{
    return serial != nullptr && SimPlugStore::fromEnvironment().unplugSerial (serial) > 0 ? 1 : 0;
}

int kivsim_unplug_connection (uint32_t connectionId)
{
    return SimPlugStore::fromEnvironment().unplug (connectionId) ? 1 : 0;
}

uint32_t kivsim_unplug_all (void)
{
    SimFirmware::instance().cancelReboots();
    return SimPlugStore::fromEnvironment().unplugAll();
}

uint32_t kivsim_list (KivSimInterface* interfaces, uint32_t capacity)
{
    const auto records = SimPlugStore::fromEnvironment().list();

    for (size_t i = 0; interfaces != nullptr && i < records.size() && i < capacity; ++i)
    {
        auto& out = interfaces[i];
        const auto& r = records[i];
        std::memset (&out, 0, sizeof (out));
        copyField (out.model, r.model->key);
        copyField (out.serial, r.serial);
        out.productId = r.model->productId;
        out.release = r.release;
        out.connectionId = r.connectionId;
    }

    return (uint32_t) records.size();
}

void kivsim_fail_properties (const char* serial, int fail)
{
    SimDriver::instance().setPropertiesFault (textOrEmpty (serial), fail != 0);
}

void kivsim_fail_config_descriptor (const char* serial, int fail)
{
    SimDriver::instance().setConfigDescriptorFault (textOrEmpty (serial), fail != 0);
}

void kivsim_fail_next_opens (uint32_t count)
{
    SimDriver::instance().failNextOpens (count);
}

void kivsim_set_api_major_version (uint32_t major)
{
    SimDriver::instance().setApiMajorVersion (major);
}

void kivsim_set_check_api_version (int answer)
{
    SimDriver::instance().setCheckApiVersionAnswer (answer != 0);
}

void kivsim_reset_hooks (void)
{
    SimDriver::instance().resetHooks();
    SimFirmware::instance().reset();
}

uint32_t kivsim_request_log (const char* serial, KivSimRequest* requests, uint32_t capacity)
{
    return SimDriver::instance().readRequestLog (textOrEmpty (serial), requests, capacity);
}

void kivsim_clear_request_log (const char* serial)
{
    SimDriver::instance().clearRequestLog (textOrEmpty (serial));
}

void kivsim_dfu_fail_load (int fail)
{
    SimFirmware::instance().setLoadFault (fail != 0);
}

void kivsim_dfu_fail_start (int fail)
{
    SimFirmware::instance().setStartFault (fail != 0);
}

void kivsim_dfu_fail_status (int fail)
{
    SimFirmware::instance().setStatusFault (fail != 0);
}

void kivsim_dfu_fail_segment (int32_t segment)
{
    SimFirmware::instance().setFailingSegment (segment);
}

void kivsim_dfu_set_revert_fault (int fault)
{
    SimFirmware::instance().setRevertFault (fault);
}

void kivsim_dfu_set_speed (uint32_t bytesPerSecond)
{
    SimFirmware::instance().setSpeed (bytesPerSecond);
}

void kivsim_dfu_set_reboot_delay (uint32_t milliseconds)
{
    SimFirmware::instance().setRebootDelay (milliseconds);
}

uint32_t kivsim_dfu_log (KivSimDfuTransfer* transfers, uint32_t capacity)
{
    return SimFirmware::instance().readLog (transfers, capacity);
}

void kivsim_dfu_clear_log (void)
{
    SimFirmware::instance().clearLog();
}

uint32_t kivsim_dfu_checksum (const uint8_t* bytes, uint32_t size)
{
    return SimFirmware::checksum (bytes, bytes != nullptr ? size : 0);
}

} // extern "C"
