#pragma once

#include <juce_core/juce_core.h>

/** The appcast parser's built-in test, "Appcasp Parser testing", run with the framework's
    unit tests (the application's "--tests"). */
class AppcaspParserTests : public juce::UnitTest
{
public:
    AppcaspParserTests();
    ~AppcaspParserTests() override;

    void runTest() override;

    static constexpr const char* testName = "Appcasp Parser testing";

private:
    void testVersionComparison();
    void testLatestVersion();
};
