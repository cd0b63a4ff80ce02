// The test hooks declared in KivSimHooks.h.

#include "sim/KivSimHooks.h"

#include "sim/SimControlModel.h"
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
// Building a std::string from a null pointer is undefined, so hooks that take an optional serial
// pass it through here and treat null like "".
std::string textOrEmpty (const char* text)
{
    return text != nullptr ? text : std::string();
}

// Copies at most size - 1 characters and then ends the text, so a longer one is cut: a 16-byte
// model field holds 15 characters and the zero. Bytes after the zero keep their old content, which
// is why callers clear the whole record first.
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
    // Binding to a local when the caller passes no status lets every path below write its result
    // without testing for null again.
    auto& result = status != nullptr ? *status : ignored;

    const auto* m = model != nullptr ? SimModel::find (model) : nullptr;
    if (m == nullptr)
    {
        result = SimStatus::unknownModel;
        return 0;
    }

    // The default marker is -1 and would fail the range test, so it is let through first. The
    // upper bound keeps the cast to 16 bits exact: 0x10000 would otherwise turn into release 0.
    if (release != KIVSIM_DEFAULT_RELEASE && (release < 0 || release > 0xFFFF))
    {
        result = SimStatus::invalidParameter;
        return 0;
    }

    const auto bcd = release == KIVSIM_DEFAULT_RELEASE ? m->defaultRelease : (uint16_t) release;
    SimPlugStore::Record plugged;
    result = SimPlugStore::fromEnvironment().plug (*m, textOrEmpty (serial), bcd, plugged);
    // The connection id is handed out only on success, which leaves 0 free to mean failure.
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
    // Pending reboots go first. In the reverse order, a reboot finishing between the two calls
    // could plug its interface back in after the set had been emptied.
    SimFirmware::instance().cancelReboots();
    return SimPlugStore::fromEnvironment().unplugAll();
}

uint32_t kivsim_list (KivSimInterface* interfaces, uint32_t capacity)
{
    const auto records = SimPlugStore::fromEnvironment().list();

    // A null array skips the loop, so a caller can ask for the count alone. With 3 interfaces and
    // a capacity of 2, two entries are filled and 3 is returned, which tells the caller that its
    // array was too small.
    for (size_t i = 0; interfaces != nullptr && i < records.size() && i < capacity; ++i)
    {
        auto& out = interfaces[i];
        const auto& r = records[i];
        std::memset (&out, 0, sizeof (out));
        copyField (out.model, r.model->key);
        copyField (out.serial, r.serial);
        out.productId = r.model->productId;
        out.release = r.release;
        out.asioOutputs = r.model->asioOutputs;
        out.connectionId = r.connectionId;
    }

    return (uint32_t) records.size();
}

void kivsim_fail_properties (const char* serial, int fail)
{
    // The fault is filed under the serial text without looking in the plug store, so it can be set
    // before such an interface exists.
    SimDriver::instance().setPropertiesFault (textOrEmpty (serial), fail != 0);
}

void kivsim_fail_config_descriptor (const char* serial, int fail)
{
    SimDriver::instance().setConfigDescriptorFault (textOrEmpty (serial), fail != 0);
}

void kivsim_set_record_text (const char* serial, const uint16_t* units, uint32_t count)
{
    // The units are copied, so the caller's array may go away after the call. Null units become an
    // empty list whatever the count, the same as passing count 0.
    SimDriver::instance().setRecordText (textOrEmpty (serial),
                                         units != nullptr ? std::vector<uint16_t> (units, units + count) : std::vector<uint16_t>());
}

uint32_t kivsim_set_clock_name (const char* serial, uint8_t clockId, const uint16_t* units, uint32_t count)
{
    // Null is accepted only with count 0, where the range below is empty and gives an empty name.
    // With a larger count the range would start at null and be read.
    if (units == nullptr && count > 0)
        return SimStatus::invalidParameter;

    return SimDriver::instance().setClockName (textOrEmpty (serial), clockId,
                                               std::u16string (units, units + count));
}

void kivsim_pad_config_descriptor (const char* serial, uint32_t extraBytes)
{
    SimDriver::instance().setConfigPadding (textOrEmpty (serial), extraBytes);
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
    // Hook state is split between two singletons, so both have to be reset to return to the
    // defaults.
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

void kivsim_dfu_fail_segment_start (int32_t segment)
{
    SimFirmware::instance().setRefusedSegmentStart (segment);
}

void kivsim_dfu_set_revert_fault (int fault)
{
    SimFirmware::instance().setRevertFault (fault);
}

void kivsim_dfu_set_speed (uint32_t bytesPerSecond)
{
    SimFirmware::instance().setSpeed (bytesPerSecond);
}

void kivsim_dfu_set_stalled (int stalled)
{
    SimFirmware::instance().setStalled (stalled != 0);
}

void kivsim_dfu_hold_loads (int hold)
{
    SimFirmware::instance().setHoldLoads (hold != 0);
}

uint32_t kivsim_dfu_loads_waiting (void)
{
    return SimFirmware::instance().loadsWaiting();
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
    // Null bytes are hashed as length 0 whatever size says, so the pointer is never read and the
    // result is the checksum of no data.
    return SimFirmware::checksum (bytes, bytes != nullptr ? size : 0);
}

} // extern "C"

// Controls, meters and driver-level calls: straight on the shared state files.

namespace
{
// Finds the plugged interface, opens its state and runs the operation on it, returning the
// operation's own status. If an earlier step fails the operation does not run, so output buffers
// it would fill stay untouched. The model object lives only for this call, and an operation must
// not keep a reference to it.
template <typename Operation>
uint32_t withInterface (const char* serial, Operation&& operation)
{
    const auto store = SimPlugStore::fromEnvironment();
    SimPlugStore::Record r;
    if (serial == nullptr || ! store.findSerial (serial, r))
        return SimStatus::noSuchDevice;

    // The topology follows from the plugged model but the state file from the connection id, so an
    // interface that is unplugged and plugged in again under the same serial gets a different
    // file.
    SimControlModel controls (SimTopology::of (*r.model));
    if (! controls.open (store.statePathFor (r.connectionId)))
        return SimStatus::folderUnavailable;

    return operation (controls);
}

// The counterpart of withInterface for state that belongs to the driver as a whole; it needs no
// plugged interface.
template <typename Operation>
uint32_t withDriverState (Operation&& operation)
{
    const auto store = SimPlugStore::fromEnvironment();
    SimDriverState state;
    // The folder has to exist before a file in it can be opened, and this call may be the first to
    // use it.
    if (! store.ensureFolder() || ! state.open (store.driverStatePath()))
        return SimStatus::folderUnavailable;

    return operation (state);
}

// kivsim_controls casts the topology's encoding straight to the public number, so renumbering one
// of these three stops the build instead of giving callers wrong encodings.
static_assert (KIVSIM_ENCODING_TEXT == (int) SimTopology::Encoding::text
               && KIVSIM_ENCODING_DB16 == (int) SimTopology::Encoding::db16
               && KIVSIM_ENCODING_SAMPLE_RATE == (int) SimTopology::Encoding::sampleRate,
               "the hook encodings are the topology's");
} // namespace

extern "C" {

uint32_t kivsim_controls (const char* model, KivSimControlInfo* controls, uint32_t capacity)
{
    // Only the model name is looked up, so the controls can be listed with nothing plugged in.
    const auto* m = model != nullptr ? SimModel::find (model) : nullptr;
    if (m == nullptr)
        return 0;

    const auto& all = SimTopology::of (*m).getControls();
    for (size_t i = 0; controls != nullptr && i < all.size() && i < capacity; ++i)
    {
        const auto& c = all[i];
        auto& out = controls[i];
        std::memset (&out, 0, sizeof (out));
        out.entity = c.entity;
        out.selector = c.selector;
        out.firstChannel = c.firstChannel;
        out.channelCount = c.channelCount;
        out.width = c.width;
        out.encoding = (uint8_t) c.encoding;
        out.access = c.access;
        copyField (out.name, c.name);
    }

    return (uint32_t) all.size();
}

uint32_t kivsim_set_control (const char* serial, uint8_t entity, uint8_t selector, uint8_t channel,
                             const void* data, uint32_t length)
{
    return withInterface (serial, [&] (SimControlModel& c)
    {
        return c.setValue (entity, selector, channel, static_cast<const uint8_t*> (data), length);
    });
}

uint32_t kivsim_get_control (const char* serial, uint8_t entity, uint8_t selector, uint8_t channel,
                             void* data, uint32_t length)
{
    return withInterface (serial, [&] (SimControlModel& c)
    {
        return c.getValue (entity, selector, channel, static_cast<uint8_t*> (data), length);
    });
}

uint32_t kivsim_set_clock (const char* serial, uint8_t clockId, uint32_t rate, int valid)
{
    return withInterface (serial, [&] (SimControlModel& c) { return c.setClock (clockId, rate, valid != 0); });
}

uint32_t kivsim_set_memory (const char* serial, uint8_t entity, uint8_t offset, const void* data, uint32_t length)
{
    return withInterface (serial, [&] (SimControlModel& c)
    {
        return c.setMemory (entity, offset, static_cast<const uint8_t*> (data), length);
    });
}

uint32_t kivsim_get_memory (const char* serial, uint8_t entity, uint8_t offset, void* data, uint32_t capacity, uint32_t* length)
{
    return withInterface (serial, [&] (SimControlModel& c)
    {
        return c.getHeldMemory (entity, offset, static_cast<uint8_t*> (data), capacity, length);
    });
}

uint32_t kivsim_set_levels_moving (const char* serial, int moving)
{
    return withInterface (serial, [&] (SimControlModel& c)
    {
        c.setLevelsMoving (moving != 0);
        // The operation reports success itself, so a failure seen by the caller comes from
        // withInterface: no such interface, or state that could not be opened.
        return (uint32_t) SimStatus::success;
    });
}

uint32_t kivsim_fail_requests (const char* serial, int direction, int entity, int selector, int channel, int32_t count)
{
    return withInterface (serial, [&] (SimControlModel& c)
    {
        // The braces follow the parameter order. For example, { KIVSIM_SET, 20, KIVSIM_ANY,
        // KIVSIM_ANY, 2 } fails the next two SET requests to entity 20, whatever their selector
        // and channel.
        return c.addFault ({ direction, entity, selector, channel, count });
    });
}

uint32_t kivsim_clear_request_faults (const char* serial)
{
    return withInterface (serial, [] (SimControlModel& c)
    {
        c.clearFaults();
        return (uint32_t) SimStatus::success;
    });
}

uint32_t kivsim_fail_driver_call (const char* name, int32_t count)
{
    SimDriverState::Call call;
    // The name is resolved before the state is opened, so an unknown one is reported as an invalid
    // parameter even when the folder is unavailable.
    if (name == nullptr || ! SimDriverState::findCall (name, call))
        return SimStatus::invalidParameter;

    return withDriverState ([&] (SimDriverState& s) { return s.failCall (call, count); });
}

uint32_t kivsim_set_buffer_sizes (const uint32_t* sizes, uint32_t count)
{
    if (sizes == nullptr && count > 0)
        return SimStatus::invalidParameter;

    // Null with count 0 is a valid empty range and gives an empty list. The copy is made before
    // the driver state is opened.
    const std::vector<uint32_t> list (sizes, sizes + count);
    return withDriverState ([&] (SimDriverState& s) { return s.setBufferSizes (list); });
}

uint32_t kivsim_set_request_latency (uint32_t microseconds)
{
    return withDriverState ([&] (SimDriverState& s) { return s.setRequestLatency (microseconds); });
}

uint32_t kivsim_get_request_latency (void)
{
    // The status of withDriverState is dropped, so this 0 is what the caller gets when the state
    // cannot be opened, the same answer as for no latency.
    uint32_t latency = 0;
    withDriverState ([&] (SimDriverState& s)
    {
        latency = s.getRequestLatency();
        return SimStatus::success;
    });
    return latency;
}

} // extern "C"
