/*
 * Checks the contract of a waitable event: a successful wait uses up the signal, and a closed
 * event times out instead of waking.
 */
#include "platform/PlugEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <unistd.h>

TEST (PlugEvent, ResetsAutomaticallyAfterAWait)
{
    platform::PlugEvent event;
    ASSERT_TRUE (event.isValid());

    EXPECT_FALSE (event.wait (10)) << "created unsignalled";

    event.signal();
    event.signal();
    EXPECT_TRUE (event.wait (10));
    EXPECT_FALSE (event.wait (10)) << "two signals before a wait wake it once";
}

TEST (PlugEvent, IsSignalledThroughItsNativeHandleFromAnotherThread)
{
    platform::PlugEvent event;
    const int fd = (int) reinterpret_cast<intptr_t> (event.getNativeHandle());

    std::thread signaller ([fd] {
        // The wake-up is written straight to the descriptor as an eight-byte integer; signal() is
        // not involved, so wait() has to notice outside writers.
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write (fd, &one, sizeof (one));
    });

    EXPECT_TRUE (event.wait (2000));
    signaller.join();
}

TEST (PlugEvent, AClosedEventNeverFires)
{
    platform::PlugEvent event;
    event.close();
    event.signal();
    EXPECT_FALSE (event.wait (5));
    EXPECT_FALSE (event.isValid());
}
