#pragma once

#include "sim/SimModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivsim
{
/** The set of plugged-in simulated interfaces, shared by every process.

    It lives in the simulation folder: one file per plugged interface, written
    whole and renamed into place so that a reader never sees half a record.
    Connection ids come from a counter file updated under an exclusive lock,
    so they are unique across processes and grow in plug order. */
class SimPlugStore
{
public:
    struct Record
    {
        const SimModel* model = nullptr;
        std::string serial;
        uint16_t release = 0;
        uint32_t connectionId = 0;
    };

    explicit SimPlugStore (std::string folder);

    /** The folder named by KIV_SIM_DIR, else ${XDG_RUNTIME_DIR:-/tmp}/kiv-sim-<uid>. */
    static SimPlugStore fromEnvironment();

    const std::string& getFolder() const noexcept { return folder; }

    /** Creates the folder (and its parents) when missing. */
    bool ensureFolder() const;

    /** Plugs an interface in; an empty serial gets a generated one. Returns a SimStatus. */
    uint32_t plug (const SimModel& model, const std::string& serial, uint16_t release, Record& plugged) const;

    bool unplug (uint32_t connectionId) const;
    uint32_t unplugSerial (std::string_view serial) const;
    uint32_t unplugAll() const;

    /** Every plugged interface in plug order; unreadable records are left out. */
    std::vector<Record> list() const;

    bool isPlugged (uint32_t connectionId) const;

    /** The newest plugged interface with this serial number; false when none is. */
    bool findSerial (std::string_view serial, Record& record) const;

    /** The file that holds a plugged interface's control values; removed at unplug. */
    std::string statePathFor (uint32_t connectionId) const;

    /** The file of the driver's own shared state. */
    std::string driverStatePath() const;

    /** True for the name of a plugged-interface file. */
    static bool isRecordFileName (std::string_view name) noexcept;

    /** Serial numbers are 1 to 63 letters, digits, '.', '-' or '_'. */
    static bool isValidSerial (std::string_view serial) noexcept;

private:
    std::string pathFor (uint32_t connectionId) const;
    uint32_t nextConnectionId() const;
    static bool parse (const std::string& text, Record& record);

    std::string folder;
};
} // namespace kivsim
