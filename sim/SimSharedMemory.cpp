/*
 * Maps a file as shared memory, with a header in front of the payload that holds a marker, the
 * layout and a process-shared mutex. open() checks or rebuilds the file under an exclusive file
 * lock and publishes the marker last. After that, locked() in the class reaches the payload
 * through lock(), payload() and unlock(), which all need a successful open() first.
 */
#include "sim/SimSharedMemory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivsim
{
namespace
{
constexpr uint32_t magic = 0x4B495653; // "KIVS"

// This struct is the start of the file itself. The alignment rounds its size up to a multiple of
// 64, so the payload starts on a 64-byte boundary.
struct alignas (64) Header
{
    std::atomic<uint32_t> magic;
    uint32_t layoutTag;
    uint64_t payloadSize;
    pthread_mutex_t mutex;
};

Header& headerOf (uint8_t* base) { return *reinterpret_cast<Header*> (base); }

// Shared lets other processes use the mutex through their own mappings; robust makes the next
// locker learn that the holder died instead of waiting forever.
bool initialiseMutex (pthread_mutex_t& m)
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init (&attributes) != 0)
        return false;

    const bool ok = pthread_mutexattr_setpshared (&attributes, PTHREAD_PROCESS_SHARED) == 0
                 && pthread_mutexattr_setrobust (&attributes, PTHREAD_MUTEX_ROBUST) == 0
                 && pthread_mutex_init (&m, &attributes) == 0;
    pthread_mutexattr_destroy (&attributes);
    return ok;
}
} // namespace

SimSharedMemory::~SimSharedMemory()
{
    // Drops only this mapping; the file and its values stay for others.
    if (base != nullptr)
        ::munmap (base, mappedSize);
}

bool SimSharedMemory::open (const std::string& path, uint32_t layoutTag, size_t payloadSize,
                            const std::function<void (uint8_t*)>& initialise)
{
    if (base != nullptr)
        return false;

    const int fd = ::open (path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;

    // Held while the file is checked and, when needed, made afresh.
    while (::flock (fd, LOCK_EX) != 0)
        if (errno != EINTR)
        {
            ::close (fd);
            return false;
        }

    const size_t size = sizeof (Header) + payloadSize;
    struct stat s {};
    const bool sized = ::fstat (fd, &s) == 0 && (size_t) s.st_size == size;

    if (sized || ::ftruncate (fd, (off_t) size) == 0)
    {
        void* mapped = ::mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED)
        {
            auto* bytes = static_cast<uint8_t*> (mapped);
            auto& h = headerOf (bytes);

            // The size is tested first: the header of a new or resized file is not taken as valid,
            // whatever it holds.
            const bool ready = sized && h.magic.load (std::memory_order_acquire) == magic
                            && h.layoutTag == layoutTag && h.payloadSize == payloadSize;

            if (! ready)
            {
                // The marker stays 0 until everything below is done. If the process dies midway,
                // or the mutex can't be set up, the next open() starts afresh.
                h.magic.store (0, std::memory_order_relaxed);
                std::fill (bytes + sizeof (Header), bytes + size, uint8_t (0));
                h.layoutTag = layoutTag;
                h.payloadSize = payloadSize;
                if (initialiseMutex (h.mutex))
                {
                    initialise (bytes + sizeof (Header));
                    h.magic.store (magic, std::memory_order_release);
                }
            }

            if (h.magic.load (std::memory_order_acquire) == magic)
            {
                base = bytes;
                mappedSize = size;
            }
            else
            {
                ::munmap (mapped, size);
            }
        }
    }

    // Unlocked explicitly: the mapping keeps the open file, and with it a lock, alive.
    ::flock (fd, LOCK_UN);
    ::close (fd);
    return base != nullptr;
}

uint8_t* SimSharedMemory::payload() const noexcept
{
    return base + sizeof (Header);
}

void SimSharedMemory::lock() const noexcept
{
    auto& m = headerOf (base).mutex;
    // With EOWNERDEAD the lock is already held. It must be marked consistent before the unlock, or
    // the mutex becomes unusable for everyone.
    if (pthread_mutex_lock (&m) == EOWNERDEAD)
        pthread_mutex_consistent (&m); // its holder died; the values stay as it left them
}

void SimSharedMemory::unlock() const noexcept
{
    pthread_mutex_unlock (&headerOf (base).mutex);
}
} // namespace kivsim
