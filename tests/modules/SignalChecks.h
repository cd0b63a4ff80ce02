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
