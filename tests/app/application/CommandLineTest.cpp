/*
 * Checks how a start's parameters become settings and how a preset name becomes a file. One
 * parameterised test feeds each table row to CommandLine::parse and compares all five parsed
 * results, so a row also proves that a switch leaves the other settings at their defaults. The
 * second test calls resolvePresetFile with a folder of its own choosing, independent of the
 * directory the tests run in.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using tessmar::CommandLine;

namespace
{
struct CommandLineCase
{
    // Plain strings: the framework's leak check counts the table's objects, which the test
    // framework keeps to the end.
    const char* name;
    std::vector<const char*> parameters;
    bool exitAll;
    int testRuns;
    std::vector<const char*> guiTypes;
    const char* preset;
    float clockCorrection;
};

// The framework finds this by argument-dependent lookup, so a failing row is reported by its name
// rather than as raw bytes.
void PrintTo (const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLines : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P (CommandLines, AreWalkedWholeExactlyAndInOrder)
{
    const auto& c = GetParam();
    juce::StringArray parameters, guiTypes;
    // Order and repeats are kept, because rows such as "a" then "b" depend on which value comes
    // last.
    for (auto* p : c.parameters)
        parameters.add (p);
    for (auto* g : c.guiTypes)
        guiTypes.add (g);

    const auto parsed = CommandLine::parse (parameters);
    EXPECT_EQ (parsed.exitAll, c.exitAll);
    EXPECT_EQ (parsed.testRuns, c.testRuns);
    EXPECT_EQ (parsed.guiTypes, guiTypes);
    EXPECT_EQ (parsed.presetText, c.preset);
    // Exact comparison works because the table's non-zero values, 2, 2.5 and 3.5, are exact in
    // binary floating point.
    EXPECT_EQ (parsed.clockCorrection, c.clockCorrection);
}

// Several rows give a good value first and a bad one second: "2" then "nan" must leave 2, which
// tells a rejected value from one that resets the setting to 0. In the GuiTypes row, "kiv" is
// dropped while the other two keep their order.
INSTANTIATE_TEST_SUITE_P (
    Table, CommandLines,
    ::testing::Values (
        CommandLineCase { "Empty", {}, false, 0, {}, "", 0.0f },
        CommandLineCase { "ExitAll", { "-exitall" }, true, 0, {}, "", 0.0f },
        CommandLineCase { "ExitAllIsCaseSensitive", { "-ExitAll", "--exitall" }, false, 0, {}, "", 0.0f },
        CommandLineCase { "TestsThenPreset", { "--tests", "--preset", "f.xml" }, false, 1, {}, "f.xml", 0.0f },
        CommandLineCase { "PresetLastIsIgnored", { "--preset" }, false, 0, {}, "", 0.0f },
        CommandLineCase { "PresetTwiceTheLastWins", { "--preset", "a", "--preset", "b" }, false, 0, {}, "b", 0.0f },
        CommandLineCase { "PresetTakesASwitchAsItsFile", { "--preset", "-exitall" }, false, 0, {}, "-exitall", 0.0f },
        CommandLineCase { "ClockCorrection", { "--clock-correction", "2.5" }, false, 0, {}, "", 2.5f },
        CommandLineCase { "ClockCorrectionNoNumber", { "--clock-correction", "abc" }, false, 0, {}, "", 0.0f },
        CommandLineCase { "ClockCorrectionNan", { "--clock-correction", "2", "--clock-correction", "nan" }, false, 0, {}, "", 2.0f },
        CommandLineCase { "ClockCorrectionInf", { "--clock-correction", "inf" }, false, 0, {}, "", 0.0f },
        CommandLineCase { "ClockCorrectionHuge", { "--clock-correction", "1e999" }, false, 0, {}, "", 0.0f },
        CommandLineCase { "ClockCorrectionLastIsIgnored", { "--clock-correction" }, false, 0, {}, "", 0.0f },
        CommandLineCase { "ClockCorrectionBeyondAFloat", { "--clock-correction", "2", "--clock-correction", "-1e40" }, false, 0, {}, "", 2.0f },
        CommandLineCase { "ClockCorrectionHugeExponent", { "--clock-correction", "2", "--clock-correction", "1e9999999999" }, false, 0, {}, "", 2.0f },
        CommandLineCase { "ClockCorrectionWrappingExponent", { "--clock-correction", "2", "--clock-correction", "1e4294967297" }, false, 0, {}, "", 2.0f },
        CommandLineCase { "ClockCorrectionBlanksSignAndTrailingText", { "--clock-correction", " +3.5abc" }, false, 0, {}, "", 3.5f },
        CommandLineCase { "GuiTypes", { "--gui-type=modern", "--gui-type=classic", "--gui-type=kiv" }, false, 0,
                          { "modern", "classic" }, "", 0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (CommandLinePresetFile, ARelativeNameIsResolvedInTheWorkingDirectoryNotBesideTheProgram)
{
    const juce::File elsewhere ("/tmp/kiv-elsewhere");
    EXPECT_EQ (CommandLine::resolvePresetFile ("sets/live.xml", elsewhere), elsewhere.getChildFile ("sets/live.xml"));
    EXPECT_EQ (CommandLine::resolvePresetFile ("/abs/live.xml", elsewhere), juce::File ("/abs/live.xml"));
    // An empty name must give the null file, not the working directory itself.
    EXPECT_EQ (CommandLine::resolvePresetFile ("", elsewhere), juce::File());
}
} // namespace
