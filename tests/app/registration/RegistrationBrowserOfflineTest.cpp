// The registration page in the real embedded browser with no way to the registration server:
// the default address never resolves. The engine loads an error page of its own as well as
// the page's, and each may cancel the other; whichever way that goes, the page ends on the
// engine's error as readable text. The program's main is RealEngineTestMain.cpp.

#include "app/registration/ProductRegistrationBrowserComponent.h"
#include "app/registration/ProductRegistrationDialogue.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
TEST (RegistrationBrowserOffline, ThePageEndsOnTheReadableErrorEveryTime)
{
    juce::TemporaryFile registry (".reg");
    ::setenv ("KIV_REGISTRY_FILE", registry.getFile().getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("KIV_REGISTRATION_BASE_ADDRESS");
    const juce::String expected (juce::CharPointer_UTF8 ("Error resolving \xe2\x80\x9c" "register.example.invalid\xe2\x80\x9d: "));

    for (int round = 1; round <= 4 && ! ::testing::Test::HasFailure(); ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        ProductRegistrationBrowserComponent* browser = nullptr;
        auto dialogue = std::make_unique<ProductRegistrationDialogue> (
            false, nullptr, [&]() -> std::unique_ptr<RegistrationBrowser> {
                auto b = std::make_unique<ProductRegistrationBrowserComponent>();
                browser = b.get();
                return b;
            });
        dialogue->show ("1", "KIV 16");
        const auto address = browser->getRequestedURL();
        ASSERT_TRUE (address.startsWith (ProductRegistrationDialogue::getBaseAddress())) << address;

        testsupport::runMessageLoopUntil ([&] { return ! browser->isEngineStarting(); }, 60000);
        if (! browser->isEngineRunning())
            GTEST_SKIP() << "WebKit did not start";

        // Settled: the page last asked for is the one last loaded, and it is not the address.
        const bool settled = testsupport::runMessageLoopUntil ([&] {
            return browser->getRequestedURL() != address && browser->getLoadedURL() == browser->getRequestedURL();
        }, 60000);
        EXPECT_TRUE (settled) << "asked for " << browser->getRequestedURL() << ", loaded " << browser->getLoadedURL();

        const auto page = browser->getLoadedURL();
        EXPECT_TRUE (page.startsWith ("data:text/plain;charset=utf-8,")) << page;
        const auto text = juce::URL::removeEscapeChars (page.fromFirstOccurrenceOf (",", false, false));
        EXPECT_TRUE (text.startsWith (expected)) << text;
    }
    ::unsetenv ("KIV_REGISTRY_FILE");
}
} // namespace
