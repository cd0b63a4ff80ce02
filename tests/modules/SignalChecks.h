#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace audiotest
{
/** Frequency from the rising zero crossings (interpolated between samples); 0 with
    fewer than two crossings. */
inline double zeroCrossingFrequency (const std::vector<float>& x, double sampleRate)
{
    double first = -1, last = -1;
    int crossings = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0 && x[i] >= 0)
        {
            const double at = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (crossings++ == 0)
                first = at;
            last = at;
        }
    }

    return crossings >= 2 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** Frequency from the median distance between rising zero crossings: the wave's own
    frequency, whatever the odd gap or dropped block between its stretches. */
inline double medianPeriodFrequency (const std::vector<float>& x, double sampleRate)
{
    std::vector<double> crossings, periods;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0 && x[i] >= 0)
            crossings.push_back ((double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]));

    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back (crossings[i] - crossings[i - 1]);

    if (periods.empty())
        return 0.0;

    std::nth_element (periods.begin(), periods.begin() + (long) periods.size() / 2, periods.end());
    return sampleRate / periods[periods.size() / 2];
}

/** The share of consecutive windows of this many samples whose RMS reaches the level. */
inline double shareAtLevel (const std::vector<float>& x, size_t window, double level)
{
    size_t loud = 0, windows = 0;
    for (size_t at = 0; at + window <= x.size(); at += window, ++windows)
    {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i)
            sum += (double) x[i] * x[i];
        if (std::sqrt (sum / (double) window) >= level)
            ++loud;
    }
    return windows > 0 ? (double) loud / (double) windows : 0.0;
}

/** The largest change from one sample to the next. */
inline float largestStep (const std::vector<float>& x)
{
    float step = 0;
    for (size_t i = 1; i < x.size(); ++i)
        step = std::max (step, std::abs (x[i] - x[i - 1]));
    return step;
}

inline double rms (const std::vector<float>& x)
{
    double sum = 0;
    for (auto v : x)
        sum += (double) v * v;
    return x.empty() ? 0.0 : std::sqrt (sum / (double) x.size());
}

/** The longest run of samples whose magnitude stays below the threshold. */
inline size_t longestQuietRun (const std::vector<float>& x, float threshold = 1.0e-4f)
{
    size_t longest = 0, run = 0;
    for (auto v : x)
    {
        run = std::abs (v) < threshold ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}

inline bool allZero (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return v == 0.0f; });
}

/** The samples from the given time on. */
inline std::vector<float> from (const std::vector<float>& x, double seconds, double sampleRate)
{
    const auto skip = std::min (x.size(), (size_t) (seconds * sampleRate));
    return std::vector<float> (x.begin() + (long) skip, x.end());
}
} // namespace audiotest
