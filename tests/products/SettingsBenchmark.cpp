// Benchmark of applying settings on each simulated model: the class requests and the wall
// time of the deserialiser's read of a full preset (the model's own written settings) and
// of the reset defaults' apply, median of several runs. Not a test: it prints figures.

#include "products/Defaults.h"
#include "products/ProductFactory.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "tests/fuzz/settings_xml/SettingsDevices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
std::string serialOf (int productId)
{
    std::vector<KivSimInterface> list (16);
    list.resize (kivsim_list (list.data(), (uint32_t) list.size()));
    for (auto& i : list)
        if ((int) i.productId == productId)
            return i.serial;
    return {};
}

struct Figure
{
    uint32_t requests;
    double milliseconds;
};

/** prepare (not measured) puts the device into the state the run starts from. */
Figure measure (const std::string& serial, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> times;
    uint32_t requests = 0;
    for (int pass = 0; pass < 7; ++pass)
    {
        prepare();
        kivsim_clear_request_log (serial.c_str());
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        requests = kivsim_request_log (serial.c_str(), nullptr, 0);
    }
    std::sort (times.begin(), times.end());
    return { requests, times[times.size() / 2] };
}
} // namespace

int main()
{
    std::printf ("%-8s %14s %12s %14s %12s\n", "model", "read requests", "read ms", "apply requests", "apply ms");
    for (auto& d : settingsfuzz::devices())
    {
        // A full preset: the defaults' settings with every stored decibel value moved, so
        // that reading it changes every control it holds.
        auto factory = d.definition->createFactory (*d.device);
        factory->createDefaults()->apply();
        juce::XmlElement preset ("device");
        factory->createSettingsSerialiser()->write (preset);
        std::function<void (juce::XmlElement&)> move = [&] (juce::XmlElement& e) {
            for (auto* name : { "volume", "pan" })
                if (e.hasAttribute (name))
                    e.setAttribute (name, juce::String (e.getDoubleAttribute (name) == 0.25 ? 0.75 : 0.25, 2));
            for (auto* child : e.getChildIterator())
                move (*child);
        };
        move (preset);

        const auto serial = serialOf (d.definition->getProductId());
        const auto defaults = [&] { factory->createDefaults()->apply(); };
        const auto readPreset = [&] { factory->createSettingsDeserialiser()->read (preset); };
        const auto read = measure (serial, defaults, readPreset);
        const auto apply = measure (serial, readPreset, defaults);
        std::printf ("%-8s %14u %12.2f %14u %12.2f\n", d.definition->getName().toRawUTF8(), read.requests, read.milliseconds,
                     apply.requests, apply.milliseconds);
    }
    settingsfuzz::release();
    return 0;
}
