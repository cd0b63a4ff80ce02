#pragma once

namespace platform
{
/** An auto-reset event, one per process, that the driver signals when an
    interface arrives or leaves. Backed by an eventfd; the driver receives its
    native handle and signals it by writing to it. */
class PlugEvent
{
public:
    PlugEvent();
    ~PlugEvent();

    PlugEvent (const PlugEvent&) = delete;
    PlugEvent& operator= (const PlugEvent&) = delete;

    bool isValid() const noexcept { return fd >= 0; }

    void signal();

    /** Waits at most timeoutMs for the event; true when it was signalled.
        A successful wait resets the event. */
    bool wait (int timeoutMs);

    /** The handle passed to the driver's plug notification. */
    void* getNativeHandle() const noexcept;

    void close();

private:
    int fd = -1;
};
} // namespace platform
