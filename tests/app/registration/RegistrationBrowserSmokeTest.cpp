// The registration page in the real embedded browser, loading a page from the loopback
// server at an address that shows a finished registration. The program's main is
// RealEngineTestMain.cpp.

#include "app/registration/ProductRegistrationBrowserComponent.h"
#include "app/registration/ProductRegistrationDialogue.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Tried in a child process: this one must never load the engine's libraries.
bool libraryLoads (const char* name)
{
    const auto pid = ::fork();
    if (pid == 0)
        ::_exit (dlopen (name, RTLD_LAZY) != nullptr ? 0 : 1);

    int status = 0;
    return pid > 0 && ::waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

TEST (RegistrationBrowser, ARealPageShowingAFinishedRegistrationSetsTheFlag)
{
    // The framework loads these under their unversioned names, which the -dev packages give.
    for (auto* library : { "libgtk-3.so", "libwebkit2gtk-4.0.so" })
        if (! libraryLoads (library))
            GTEST_SKIP() << library << " is missing: the browser cannot start (install libwebkit2gtk-4.0-dev)";

    testsupport::HttpTestServer server;
    ASSERT_TRUE (server.isRunning());
    server.setResponse ("/kiv/check_email_confirmation/inapp",
                        testsupport::HttpTestServer::Response::ok ("<html><body><p>Thank you for registering.</p></body></html>", "text/html"));

    juce::TemporaryFile registry (".reg");
    ::setenv ("KIV_REGISTRY_FILE", registry.getFile().getFullPathName().toRawUTF8(), 1);
    ::setenv ("KIV_REGISTRATION_BASE_ADDRESS", server.url ("/kiv/check_email_confirmation/").toRawUTF8(), 1);

    std::vector<std::pair<bool, bool>> closings;
    ProductRegistrationBrowserComponent* browser = nullptr;
    auto dialogue = std::make_unique<ProductRegistrationDialogue> (
        false, [&] (bool flag, bool deleteRequest) { closings.emplace_back (flag, deleteRequest); },
        [&]() -> std::unique_ptr<RegistrationBrowser> {
            auto b = std::make_unique<ProductRegistrationBrowserComponent>();
            browser = b.get();
            return b;
        });

    testsupport::runMessageLoopUntil ([&] { return ! browser->isEngineStarting(); }, 60000);
    if (! browser->isEngineRunning())
    {
        dialogue->detachOnClosed();
        dialogue.reset();
        GTEST_SKIP() << "WebKit did not start (running as uid " << ::getuid() << ")";
    }

    std::cout << "WebKit started in its child process (this program started again) as uid " << ::getuid() << std::endl;
    dialogue->show ("A&B#1", "KIV 16");

    const bool finished = testsupport::runMessageLoopUntil ([&] { return dialogue->getDontShowAgain(); }, 60000);
    const auto requests = server.requestLines();
    for (const auto& r : requests)
        std::cout << "  served: " << r << std::endl;
    EXPECT_TRUE (finished) << "the page-finished callback did not come";

    ASSERT_FALSE (requests.empty());
    EXPECT_EQ (requests.front(), "GET /kiv/check_email_confirmation/inapp?product_name=KIV%2016&serial=A%26B%231 HTTP/1.1");

    // The engine and its libraries stay in the child: a library of it loaded here would start
    // threads that run on after it is unloaded at exit.
    const auto maps = juce::File ("/proc/self/maps").loadFileAsString();
    EXPECT_FALSE (maps.contains ("libwebkit2gtk")) << "WebKit is loaded in this process";
    EXPECT_FALSE (maps.contains ("libjavascriptcoregtk")) << "JavaScriptCore is loaded in this process";

    dialogue.reset();
    EXPECT_EQ (closings, (std::vector<std::pair<bool, bool>> { { true, false } }));
    ::unsetenv ("KIV_REGISTRY_FILE");
    ::unsetenv ("KIV_REGISTRATION_BASE_ADDRESS");
}
} // namespace
