#pragma once

/** A value that the interface holds and can change itself, as a model last read it. It
    starts at 0 and unread: until a read succeeds, a setter cannot tell whether the
    interface already holds what it is asked to write. */
class CachedDeviceValue
{
public:
    struct Reading
    {
        bool succeeded = false;  // the read went through
        bool changed = false;    // and gave something other than the cache held
        int value = 0;           // what was read, as it was read
    };

    int get() const noexcept { return value; }
    bool hasBeenRead() const noexcept { return read; }

    /** Whether writing wanted could change the interface: always before the first read. */
    bool needsWrite (int wanted) const noexcept { return ! read || value != wanted; }

    /** Reads through readValue (int&) -> status, 0 for success; a successful read that
        differs from the cache is stored. */
    template <typename Read>
    Reading refresh (Read&& readValue) { return refreshAs (readValue, false); }

    /** Like refresh, for an on/off value: any non-zero value counts as on, so only a
        change between off and on is a change; the cache holds 0 or 1. */
    template <typename Read>
    Reading refreshFlag (Read&& readValue) { return refreshAs (readValue, true); }

private:
    template <typename Read>
    Reading refreshAs (Read& readValue, bool isFlag)
    {
        Reading r;
        r.succeeded = readValue (r.value) == 0;

        if (! r.succeeded)
            return r;

        const int stored = isFlag ? (r.value != 0 ? 1 : 0) : r.value;
        r.changed = stored != value;
        value = stored;
        read = true;
        return r;
    }

    int value = 0;
    bool read = false;
};
