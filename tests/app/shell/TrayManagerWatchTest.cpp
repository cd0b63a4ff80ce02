/*
 * Feeds a watch a scripted list of presence answers and compares the changes it reports. Each
 * check() takes one answer from the probe lambda, and the report lambda collects what the watch
 * passes on. The starting state is given to the constructor and is not itself reported.
 */
#include "app/shell/TrayManagerWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct WatchCase
{
    const char* name;
    bool presentAtStart;
    std::vector<bool> answers;
    // Holds changes only, so it may be shorter than answers.
    std::vector<bool> reported;
};

void PrintTo (const WatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrayManagerWatchTest : public ::testing::TestWithParam<WatchCase>
{
};

TEST_P (TrayManagerWatchTest, ReportsEachChangeOfTheAnswerOnce)
{
    const auto& c = GetParam();
    std::size_t next = 0;
    std::vector<bool> reported;
    // at() throws if the watch asks more often than once per check, which fails the test.
    TrayManagerWatch watch (c.presentAtStart, [&] { return c.answers.at (next++); },
                            [&] (bool present) { reported.push_back (present); });

    for (std::size_t i = 0; i < c.answers.size(); ++i)
        watch.check();

    EXPECT_EQ (reported, c.reported);
    // back() must not be called on an empty list, so a case without answers expects the starting
    // state.
    EXPECT_EQ (watch.isPresent(), c.answers.empty() ? c.presentAtStart : c.answers.back());
}

// EndsAndStartsAgain, from true: false is reported, true is reported, the second true is not, and
// the last false is.
INSTANTIATE_TEST_SUITE_P (
    Answers, TrayManagerWatchTest,
    ::testing::Values (WatchCase { "StaysThere", true, { true, true }, {} },
                       WatchCase { "StaysAway", false, { false, false }, {} },
                       WatchCase { "Ends", true, { true, false, false }, { false } },
                       WatchCase { "StartsLater", false, { false, true }, { true } },
                       WatchCase { "EndsAndStartsAgain", true, { false, true, true, false }, { false, true, false } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (TrayManagerWatchWithoutProbe, NeverReports)
{
    int reports = 0;
    // With an empty probe there is nothing to ask, so check() leaves the starting state in place.
    TrayManagerWatch watch (true, {}, [&] (bool) { ++reports; });
    watch.check();
    EXPECT_EQ (reports, 0);
    EXPECT_TRUE (watch.isPresent());
}
} // namespace
