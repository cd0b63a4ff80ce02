// How long the simulated driver takes for the requests of one 50 ms poll of a KIV 16
// (meters, input control, monitor controller, clocks). Prints its figures; checks nothing.
//
// usage: sim_request_benchmark [polls]

#include "sim/KivSimDriverApi.h"
#include "sim/KivSimHooks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The arguments of one GET; length is the number of bytes asked for.
struct Request
{
    uint8_t entity, request, selector, channel;
    uint32_t length;
};

/** What the application reads from a KIV 16 on every tick of its polling clock. */
std::vector<Request> onePoll()
{
    // The meter blocks: 8 + 16 + 10 = 34 mixer inputs as 68 bytes of words, 10 outputs as 20
    // bytes, then one byte for each input and each output.
    std::vector<Request> poll {
        { 20, 3, 0, 0, 68 }, { 20, 3, 0, 1, 20 }, { 20, 3, 0, 2, 34 }, { 20, 3, 0, 3, 10 },
    };
    // Five selectors on eight inputs give 40 of the poll's 65 requests.
    for (uint8_t input = 0; input < 8; ++input)
        for (uint8_t selector = 0; selector <= 4; ++selector)
            poll.push_back ({ 58, 1, selector, input, 4 });
    poll.push_back ({ 58, 1, 5, 0, 4 });
    for (uint8_t selector : { 5, 4, 7, 3, 0, 12 })
        poll.push_back ({ 54, 1, selector, 0, 1 });
    poll.push_back ({ 54, 1, 18, 0, 2 });
    poll.push_back ({ 30, 1, 2, 1, 2 });
    poll.push_back ({ 30, 1, 1, 1, 1 });
    for (uint8_t clock = 41; clock <= 45; ++clock)
    {
        poll.push_back ({ clock, 1, 1, 0, 4 });
        poll.push_back ({ clock, 1, 2, 0, 1 });
    }
    poll.push_back ({ 40, 1, 1, 0, 1 });
    return poll;
}
} // namespace

int main (int argc, char** argv)
{
    // atol gives 0 for text that isn't a number, so this also ends in the usage message.
    const long polls = argc > 1 ? std::atol (argv[1]) : 20000;
    if (polls <= 0)
    {
        std::fprintf (stderr, "usage: %s [polls]\n", argv[0]);
        return 2;
    }

    // mkdtemp writes the final name into this array, so it can't be a constant string. The folder
    // is put into the environment before the first simulator call.
    char folder[] = "/tmp/kiv-sim-benchmark-XXXXXX";
    if (::mkdtemp (folder) == nullptr)
        return 1;
    ::setenv ("KIV_SIM_DIR", folder, 1);

    // Stays 1 if the interface can't be plugged, listed or opened.
    int result = 1;
    TUsbAudioHandle h = nullptr;
    // kivsim_plug returns 0 on failure, while the driver's calls return 0 on success.
    if (kivsim_plug ("kiv16", "BENCH", KIVSIM_DEFAULT_RELEASE, nullptr) != 0
        && TUSBAUDIO_EnumerateDevices() == 0 && TUSBAUDIO_OpenDeviceByIndex (0, &h) == 0)
    {
        const auto poll = onePoll();
        // Larger than the longest request, 68 bytes.
        uint8_t buffer[256];
        uint32_t done = 0;
        long failures = 0;

        const auto start = std::chrono::steady_clock::now();
        for (long p = 0; p < polls; ++p)
        {
            for (auto& r : poll)
                failures += TUSBAUDIO_AudioControlRequestGet (h, r.entity, r.request, r.selector, r.channel, buffer, r.length, &done, 1000) != 0;
            // Without this the log would grow by 65 entries per poll, 1.3 million in a default
            // run. Its cost is part of the measured time.
            kivsim_clear_request_log ("BENCH");
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

        const double requests = (double) polls * (double) poll.size();
        // The share of a tick is the time per poll over 0.05 s: 500 us would print as 1%.
        std::printf ("%ld polls of %zu requests: %.2f us per request, %.1f us per poll (%.3f%% of a 50 ms tick), "
                     "%.0f requests per second, %ld failed\n",
                     polls, poll.size(), 1e6 * elapsed.count() / requests, 1e6 * elapsed.count() / (double) polls,
                     100.0 * elapsed.count() / (double) polls / 0.05, requests / elapsed.count(), failures);
        TUSBAUDIO_CloseDevice (h);
        result = failures == 0 ? 0 : 1;
    }

    kivsim_unplug_all();
    std::error_code ignored;
    // The error_code form doesn't throw, so a failed removal can't change the result.
    std::filesystem::remove_all (folder, ignored);
    return result;
}
