/*
 * Keeps the set of plugged interfaces as small text files in one folder, so that separate
 * processes share it without a server. Plugging takes the folder lock, draws an id from the
 * counter file, checks the serial against list() and renames a finished record into place. Readers
 * take no lock: list() parses whatever complete records it finds, and the lookups and bulk unplugs
 * build on it. Unplugging deletes the record, which is what makes an interface count as gone, and
 * then its state file.
 */
#include "sim/SimPlugStore.h"

#include "sim/SimStatus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivsim
{
namespace
{
constexpr std::string_view recordSuffix = ".device";
constexpr const char* stateSuffix = ".state";
constexpr const char* driverStateFileName = "/driver.state";
constexpr const char* lockFileName = "/.lock";
constexpr const char* counterFileName = "/.counter";

/** Holds an exclusive lock on the folder's lock file while it lives. */
class FolderLock
{
public:
    explicit FolderLock (const std::string& folder)
        : fd (::open ((folder + lockFileName).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600))
    {
        if (fd >= 0 && ::flock (fd, LOCK_EX) != 0)
        {
            ::close (fd);
            // A failed lock looks the same as a failed open, so isHeld() has one value to test.
            fd = -1;
        }
    }

    ~FolderLock()
    {
        if (fd >= 0)
            ::close (fd); // releases the lock
    }

    bool isHeld() const noexcept { return fd >= 0; }

private:
    int fd;
};

// Truncates the file in place, so a concurrent reader could see it empty or half written. Callers
// either hold the folder lock or write to a temporary name and rename it.
bool writeWholeFile (const std::string& path, const std::string& text)
{
    const int fd = ::open (path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;

    size_t done = 0;
    while (done < text.size())
    {
        // A write may accept only part of the text, so the loop goes on from the bytes already
        // taken.
        const auto n = ::write (fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += (size_t) n;
    }

    // The result of close counts too, because some file systems report a failed write only there.
    return ::close (fd) == 0 && done == text.size();
}

bool readWholeFile (const std::string& path, std::string& text)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return false;

    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Accepts decimal, 0x hexadecimal and, with a leading 0, octal: "0x0412" gives 1042. The whole
// text must be used up, so "12a" fails. A leading minus is refused because strtoul would wrap it
// to a large positive number. The value may be overwritten even when the result is false.
bool parseNumber (const std::string& text, unsigned long maximum, unsigned long& value)
{
    if (text.empty())
        return false;

    errno = 0;
    char* end = nullptr;
    value = std::strtoul (text.c_str(), &end, 0);
    return errno == 0 && end != nullptr && *end == 0 && value <= maximum && text[0] != '-';
}
} // namespace

SimPlugStore::SimPlugStore (std::string f)
    : folder (std::move (f))
{
    // The paths are built by adding "/name", so trailing slashes go; a lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

SimPlugStore SimPlugStore::fromEnvironment()
{
    // An empty variable counts as unset, here and for the runtime folder below.
    if (auto* dir = std::getenv ("KIV_SIM_DIR"); dir != nullptr && *dir != 0)
        return SimPlugStore (dir);

    const char* runtime = std::getenv ("XDG_RUNTIME_DIR");
    const std::string base = (runtime != nullptr && *runtime != 0) ? runtime : "/tmp";
    return SimPlugStore (base + "/kiv-sim-" + std::to_string (::getuid()));
}

bool SimPlugStore::ensureFolder() const
{
    if (folder.empty())
        return false;

    // Makes each parent in turn: "/a/b" gives "/a", then "/a/b" when no further slash is found.
    // The search starts at 1 so that a leading slash does not yield an empty first part.
    for (size_t slash = folder.find ('/', 1);; slash = folder.find ('/', slash + 1))
    {
        const auto part = folder.substr (0, slash);
        if (::mkdir (part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }

    // EEXIST is also what mkdir reports for a plain file of that name, so the last part is checked
    // to be a folder.
    struct stat s {};
    return ::stat (folder.c_str(), &s) == 0 && S_ISDIR (s.st_mode);
}

std::string SimPlugStore::pathFor (uint32_t connectionId) const
{
    // Ten digits hold the largest 32-bit id, 4294967295, so file names sort in id order.
    char name[32];
    std::snprintf (name, sizeof (name), "/%010u", connectionId);
    return folder + name + std::string (recordSuffix);
}

std::string SimPlugStore::statePathFor (uint32_t connectionId) const
{
    char name[32];
    std::snprintf (name, sizeof (name), "/%010u", connectionId);
    return folder + name + stateSuffix;
}

std::string SimPlugStore::driverStatePath() const
{
    return folder + driverStateFileName;
}

bool SimPlugStore::findSerial (std::string_view serial, Record& record) const
{
    const auto records = list();
    // list() sorts by ascending id, so walking it backwards meets the newest match first.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->serial == serial)
        {
            record = *it;
            return true;
        }
    return false;
}

bool SimPlugStore::isRecordFileName (std::string_view name) noexcept
{
    // The name needs at least one character before the suffix, and dot files such as the lock, the
    // counter and half-written records are kept out.
    return name.size() > recordSuffix.size() && name[0] != '.'
        && name.substr (name.size() - recordSuffix.size()) == recordSuffix;
}

bool SimPlugStore::isValidSerial (std::string_view serial) noexcept
{
    if (serial.empty() || serial.size() > 63)
        return false;

    return std::all_of (serial.begin(), serial.end(), [] (char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-' || c == '_';
    });
}

// The caller must hold the folder lock, or two processes could read the same number and hand out
// the same id. A missing or unparsable counter starts again at 1. Returns 0 when the new value
// can't be stored, so 0 is never a real id.
uint32_t SimPlugStore::nextConnectionId() const
{
    const auto path = folder + counterFileName;
    std::string text;
    unsigned long last = 0;

    if (readWholeFile (path, text))
    {
        while (! text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        // The limit is one below the 32-bit maximum, so adding 1 can't wrap to 0, the failure
        // value.
        if (! parseNumber (text, 0xFFFFFFFEul, last))
            last = 0;
    }

    const auto next = (uint32_t) last + 1;
    return writeWholeFile (path, std::to_string (next) + "\n") ? next : 0;
}

uint32_t SimPlugStore::plug (const SimModel& model, const std::string& serial, uint16_t release, Record& plugged) const
{
    if (! serial.empty() && ! isValidSerial (serial))
        return SimStatus::invalidParameter;

    if (! ensureFolder())
        return SimStatus::folderUnavailable;

    // Held until return, so that the id, the check for a duplicate serial and the new record form
    // one step as seen by other callers of plug().
    FolderLock lock (folder);
    if (! lock.isHeld())
        return SimStatus::folderUnavailable;

    // The id is used up even if a later step fails, so ids can have gaps but are not reused for
    // the next plug.
    const auto id = nextConnectionId();
    if (id == 0)
        return SimStatus::folderUnavailable;

    Record r;
    r.model = &model;
    r.release = release;
    r.connectionId = id;
    r.serial = serial;

    if (r.serial.empty())
    {
        char generated[32];
        // Product id 7 with connection id 12 gives "KV07000012". The remainder keeps the number to
        // six digits, so ids a million apart generate the same serial; the check below then
        // refuses it if the earlier one is still plugged in.
        std::snprintf (generated, sizeof (generated), "KV%02X%06u", model.productId, id % 1000000u);
        r.serial = generated;
    }

    const auto present = list();
    if (std::any_of (present.begin(), present.end(), [&] (const Record& p) { return p.serial == r.serial; }))
        return SimStatus::alreadyPlugged;

    char releaseText[8];
    std::snprintf (releaseText, sizeof (releaseText), "0x%04X", release);

    const std::string text = std::string ("model=") + model.key + "\n"
                           + "product-id=" + std::to_string (model.productId) + "\n"
                           + "serial=" + r.serial + "\n"
                           + "release=" + releaseText + "\n"
                           + "connection=" + std::to_string (id) + "\n"
                           + "process=" + std::to_string (::getpid()) + "\n";

    // The leading dot hides the unfinished file from list() and from the folder watcher. It lies
    // in the same folder as the final name, so the rename is atomic.
    const auto temporary = folder + "/.plug-" + std::to_string (id);
    const auto final = pathFor (id);

    if (! writeWholeFile (temporary, text) || ::rename (temporary.c_str(), final.c_str()) != 0)
    {
        ::unlink (temporary.c_str());
        return SimStatus::folderUnavailable;
    }

    // The caller's record is touched only on success.
    plugged = r;
    return SimStatus::success;
}

bool SimPlugStore::unplug (uint32_t connectionId) const
{
    // Deleting the record decides the result: if two processes unplug the same id at once, only
    // one of them gets true.
    if (connectionId == 0 || ::unlink (pathFor (connectionId).c_str()) != 0)
        return false;

    // Processes that still map the state keep their copy until they let go of it.
    ::unlink (statePathFor (connectionId).c_str());
    return true;
}

uint32_t SimPlugStore::unplugSerial (std::string_view serial) const
{
    // Works from a snapshot and counts only the records this call removed itself, not those
    // another process took first.
    uint32_t removed = 0;
    for (auto& r : list())
        if (r.serial == serial && unplug (r.connectionId))
            ++removed;
    return removed;
}

uint32_t SimPlugStore::unplugAll() const
{
    uint32_t removed = 0;
    for (auto& r : list())
        if (unplug (r.connectionId))
            ++removed;
    return removed;
}

bool SimPlugStore::isPlugged (uint32_t connectionId) const
{
    // Tests only that the record file exists; its content is not parsed.
    return connectionId != 0 && ::access (pathFor (connectionId).c_str(), F_OK) == 0;
}

// Lines without '=' and unknown keys are skipped, so a record may carry extra lines, as it does
// with "product-id" and "process". Expects a freshly made Record, since fields that the text lacks
// keep their old values and would pass the final check.
bool SimPlugStore::parse (const std::string& text, Record& record)
{
    std::istringstream lines (text);
    std::string line;
    bool haveRelease = false;

    while (std::getline (lines, line))
    {
        const auto eq = line.find ('=');
        if (eq == std::string::npos)
            continue;

        const auto key = line.substr (0, eq);
        const auto value = line.substr (eq + 1);
        unsigned long number = 0;

        if (key == "model")
            record.model = SimModel::find (value);
        else if (key == "serial")
            record.serial = value;
        else if (key == "release" && parseNumber (value, 0xFFFF, number))
        {
            record.release = (uint16_t) number;
            haveRelease = true;
        }
        else if (key == "connection" && parseNumber (value, 0xFFFFFFFFul, number))
            record.connectionId = (uint32_t) number;
    }

    return record.model != nullptr && isValidSerial (record.serial) && haveRelease && record.connectionId != 0;
}

std::vector<SimPlugStore::Record> SimPlugStore::list() const
{
    std::vector<Record> records;

    DIR* dir = ::opendir (folder.c_str());
    // A folder that doesn't exist yet simply means nothing is plugged in.
    if (dir == nullptr)
        return records;

    while (auto* entry = ::readdir (dir))
    {
        if (! isRecordFileName (entry->d_name))
            continue;

        std::string text;
        Record r;
        // A record deleted between the directory read and this open fails to load and is left out.
        if (readWholeFile (folder + "/" + entry->d_name, text) && parse (text, r))
            records.push_back (std::move (r));
    }

    ::closedir (dir);

    // readdir gives no useful order, and findSerial() relies on this one.
    std::sort (records.begin(), records.end(), [] (const Record& a, const Record& b)
    {
        return a.connectionId < b.connectionId;
    });

    return records;
}
} // namespace kivsim
