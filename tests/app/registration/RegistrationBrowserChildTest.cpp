// The registration page's browser with stand-in engines: this program, started again as the
// browser starts its engine, plays an engine that behaves well, one that is gone before the
// page closes (after sending a message nobody handled), and one that ignores every request
// to end. Whatever the engine does, closing the page ends it (reaped, no zombie) and every
// thread the browser started, within a few seconds.

#include "app/registration/ProductRegistrationBrowserComponent.h"
#include "tests/app/registration/BrowserTestMain.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* engineVariable = "KIV_TEST_STAND_IN_ENGINE";
constexpr const char* viewFileVariable = "KIV_TEST_STAND_IN_VIEW_FILE";

void writeAll (int fd, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto n = ::write (fd, bytes, size);
        if (n <= 0)
            return;
        bytes += n;
        size -= (size_t) n;
    }
}

/** One message as the browser reads it: a native-size length, then the JSON. */
void sendMessage (int fd, const std::string& json)
{
    const size_t length = json.size();
    writeAll (fd, &length, sizeof (length));
    writeAll (fd, json.data(), json.size());
}

/** Reads the input until it holds the text (or ends). */
void waitForInput (int in, const std::string& text)
{
    std::string received;
    char buffer[512];
    while (received.find (text) == std::string::npos)
    {
        const auto n = ::read (in, buffer, sizeof (buffer));
        if (n <= 0)
            return;
        received.append (buffer, (size_t) n);
    }
}

/** Reads one message from the browser; false when the input ends. */
bool readMessage (int in, juce::String& command, juce::String& url)
{
    auto readAll = [in] (void* data, size_t size) {
        auto* bytes = static_cast<char*> (data);
        while (size > 0)
        {
            const auto n = ::read (in, bytes, size);
            if (n <= 0)
                return false;
            bytes += n;
            size -= (size_t) n;
        }
        return true;
    };

    size_t length = 0;
    if (! readAll (&length, sizeof (length)) || length > 1 << 20)
        return false;
    std::string json (length, '\0');
    if (! readAll (json.data(), length))
        return false;

    const auto object = juce::JSON::fromString (json);
    command = object.getProperty ("cmd", {}).toString();
    url = object.getProperty ("params", {}).getProperty ("url", {}).toString();
    return true;
}

/** Offline: every web address fails as WebKit's does through the host (its UTF-8 read one byte
    per character, then JSON-escaped), and the failed load ends on the page before. The engine
    loads an error page of its own too, and the first page the browser loads after the error
    races with it: "cancel", the engine's page is cancelled by the browser's; "replace", the
    engine's page comes after the browser's and takes its place. */
void runOfflineEngine (const std::string& race, int in, int out)
{
    juce::String command, url, failed;
    int pagesAfterTheError = 0;
    while (readMessage (in, command, url) && command != "quit")
    {
        if (command != "goToURL")
            continue;

        if (url.startsWith ("http"))
        {
            failed = url;
            sendMessage (out, R"({"cmd":"pageLoadHadNetworkError","params":{"error":"Error resolving \u00e2\u0080\u009cx.invalid\u00e2\u0080\u009d: Name or service not known"}})");
            sendMessage (out, R"({"cmd":"pageFinishedLoading","params":{"url":"about:blank"}})");
            continue;
        }

        const auto finished = R"({"cmd":"pageFinishedLoading","params":{"url":)" + juce::JSON::toString (url).toStdString() + "}}";
        if (++pagesAfterTheError == 1 && race == "cancel")
            sendMessage (out, R"({"cmd":"pageLoadHadNetworkError","params":{"error":"Load request cancelled"}})");
        sendMessage (out, finished);
        if (pagesAfterTheError == 1 && race == "replace")
            sendMessage (out, R"({"cmd":"pageFinishedLoading","params":{"url":)" + juce::JSON::toString (failed).toStdString() + "}}");
    }
}

/** The stand-in engine: reports a real (empty) X window as its view, then behaves as asked. */
int runStandInEngine (const std::string& mode, int in, int out)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 2;
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 100, 100, 0, 0, 0xffffff);
    XFlush (display);

    if (mode == "stubborn" || mode == "silent")
        std::signal (SIGTERM, SIG_IGN);

    // Silent: never reports a view. Late: reports it only once the browser has sent a page.
    if (mode == "silent")
        for (;;)
            ::pause();
    if (mode == "late")
        waitForInput (in, "goToURL");

    const unsigned long id = window;
    writeAll (out, &id, sizeof (id));
    if (const char* viewFile = std::getenv (viewFileVariable))
        std::ofstream (viewFile) << id;

    if (mode == "gone")
    {
        // A page loaded, and then the engine is gone before anyone handled the message.
        sendMessage (out, R"({"cmd":"pageFinishedLoading","params":{"url":"http://x/check_email_confirmation"}})");
        XCloseDisplay (display);
        ::_exit (0);
    }

    if (mode == "stubborn")
        for (;;)
            ::pause();

    if (mode.rfind ("offline-", 0) == 0)
    {
        runOfflineEngine (mode.substr (8), in, out);
        XCloseDisplay (display);
        return 0;
    }

    if (mode == "nonAscii")
    {
        // Alone at first, so nothing follows it in the reader's buffer.
        sendMessage (out, "{\"cmd\":\"pageFinishedLoading\",\"params\":{\"url\":\"http://x/\u00dcn\u00efc\u00f6d\u00e9 \u20ac\"}}");
        waitForInput (in, "goToURL");

        // A message cut short (no JSON alone) that the first bytes of the next one, a length
        // of 0x7d7d, would complete: "}}". Read as characters, its one three-byte character
        // would take those two bytes in.
        std::string next = R"({"cmd":"pageFinishedLoading","params":{"url":"http://x/next"}})";
        next.resize (0x7d7d, ' ');
        const std::string cut = "{\"cmd\":\"pageFinishedLoading\",\"params\":{\"url\":\"http://x/\u20ac\"";
        std::string both;
        const size_t lengths[] = { cut.size(), next.size() };
        both.append (reinterpret_cast<const char*> (&lengths[0]), sizeof (size_t)).append (cut);
        both.append (reinterpret_cast<const char*> (&lengths[1]), sizeof (size_t)).append (next);
        writeAll (out, both.data(), both.size());
    }

    if (mode == "hostileNumbers")
    {
        // A number no 64-bit integer holds, in the JSON and as a decision id's text, and a
        // double far beyond that range: the message is refused, the ids are answered.
        sendMessage (out, R"({"cmd":"pageFinishedLoading","params":{"url":"http://x/overlong","n":99999999999999999999999}})");
        for (const char* id : { R"("99999999999999999999999")", "1e300" })
        {
            sendMessage (out, std::string (R"({"cmd":"pageAboutToLoad","params":{"url":"http://x/a","decision_id":)") + id + "}}");
            juce::String command, url;
            while (readMessage (in, command, url) && command != "decision")
            {
            }
            sendMessage (out, R"({"cmd":"pageFinishedLoading","params":{"url":"http://x/decided"}})");
        }
    }

    // Well-behaved: ends when asked to quit (or when its input ends).
    waitForInput (in, "\"quit\"");
    XCloseDisplay (display);
    return 0;
}

/** The processes this one started as browser engines that are not yet reaped (zombies too). */
std::vector<int> engineChildren()
{
    std::vector<int> found;
    if (auto* proc = ::opendir ("/proc"))
    {
        while (auto* entry = ::readdir (proc))
        {
            const int pid = std::atoi (entry->d_name);
            if (pid <= 0)
                continue;

            std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
            std::string line;
            std::getline (stat, line);
            const auto close = line.rfind (')');
            if (close == std::string::npos)
                continue;
            char state = 0;
            int parent = 0;
            if (std::sscanf (line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == ::getpid())
                found.push_back (pid);
        }
        ::closedir (proc);
    }
    return found;
}

int threadCount()
{
    int count = 0;
    if (auto* tasks = ::opendir ("/proc/self/task"))
    {
        while (auto* entry = ::readdir (tasks))
            count += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir (tasks);
    }
    return count;
}

/** Ends the whole program when a step hangs: the browser's framework version waited for ever. */
class Watchdog
{
public:
    explicit Watchdog (int seconds)
        : thread ([this, seconds] {
              std::unique_lock<std::mutex> l (lock);
              if (! done.wait_for (l, std::chrono::seconds (seconds), [this] { return finished; }))
              {
                  std::fprintf (stderr, "Closing the browser hung for %d s\n", seconds);
                  std::_Exit (3);
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> l (lock);
            finished = true;
        }
        done.notify_all();
        thread.join();
    }

private:
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

class StandInEngine : public ::testing::TestWithParam<const char*>
{
protected:
    StandInEngine() { ::setenv (engineVariable, GetParam(), 1); }
    ~StandInEngine() override { ::unsetenv (engineVariable); }
};

TEST_P (StandInEngine, ClosingThePageEndsTheEngineAndEveryThreadOfTheBrowserSoon)
{
    // A sanitizer's runtime starts a thread of its own with the first thread: that one first.
    std::thread ([] {}).join();
    const auto threadsBefore = threadCount();
    const std::string mode = GetParam();

    auto browser = std::make_unique<ProductRegistrationBrowserComponent>();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return browser->isEngineRunning(); }, 60000));
    browser->goToAddress ("http://x/inapp");

    const auto engines = engineChildren();
    ASSERT_EQ (engines.size(), 1u);

    if (mode == "gone")
    {
        // Gone (a zombie) before the page closes; its last message waits, unhandled, for a
        // message loop that does not run meanwhile.
        bool zombie = false;
        for (int i = 0; i < 1000 && ! zombie; ++i)
        {
            std::ifstream stat ("/proc/" + std::to_string (engines[0]) + "/stat");
            std::string line;
            std::getline (stat, line);
            zombie = line.find (") Z") != std::string::npos;
            if (! zombie)
                juce::Thread::sleep (10);
        }
        ASSERT_TRUE (zombie) << "the stand-in engine did not end";
    }

    const auto started = std::chrono::steady_clock::now();
    {
        Watchdog watchdog (15);
        browser.reset();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - started).count();

    EXPECT_LT (took, 5000) << mode;
    EXPECT_TRUE (engineChildren().empty()) << mode << ": the engine was not ended and reaped";
    EXPECT_EQ (threadCount(), threadsBefore) << mode;

    // Whatever the engine sent and is still queued reaches nothing now that the page has gone.
    testsupport::runMessageLoopFor (50);
}

TEST (StandInEngineView, AChangeOfTheEnginesWindowQueuedAsThePageClosesReachesNothingThatHasGone)
{
    const auto viewFile = juce::File::createTempFile ("view-id");
    ::setenv (engineVariable, "obedient", 1);
    ::setenv (viewFileVariable, viewFile.getFullPathName().toRawUTF8(), 1);

    auto browser = std::make_unique<ProductRegistrationBrowserComponent>();
    ::unsetenv (viewFileVariable);
    ::unsetenv (engineVariable);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return browser->isEngineRunning(); }, 60000));
    const auto window = (unsigned long) viewFile.loadFileAsString().getLargeIntValue();
    viewFile.deleteFile();
    ASSERT_NE (window, 0u);

    // The engine's window changed size: the framework's embedding answers with a message that
    // points at itself, queued for the message loop; the page closes before that runs.
    XEvent changed {};
    changed.type = ConfigureNotify;
    changed.xconfigure.window = changed.xany.window = (Window) window;
    changed.xconfigure.width = 640;
    changed.xconfigure.height = 480;
    ASSERT_TRUE (juce::juce_handleXEmbedEvent (nullptr, &changed));
    browser.reset();

    testsupport::runMessageLoopFor (100);
    EXPECT_TRUE (engineChildren().empty());
}

/** A browser that records the pages it is told have loaded. */
class RecordingBrowser : public ChildProcessWebBrowser
{
public:
    using ChildProcessWebBrowser::ChildProcessWebBrowser;
    ~RecordingBrowser() override { close(); }

    void pageFinishedLoading (const juce::String& url) override { loaded.add (url); }
    bool pageLoadHadNetworkError (const juce::String& error) override
    {
        errors.add (error);
        return true;
    }

    juce::StringArray loaded, errors;
};

/** Sets the stand-in engine's behaviour for the browsers made while it exists. */
struct ScopedEngine
{
    explicit ScopedEngine (const char* mode) { ::setenv (engineVariable, mode, 1); }
    ~ScopedEngine() { ::unsetenv (engineVariable); }
};

TEST (StandInEngineMessages, NonAsciiTextIsReadWithinItsMessage)
{
    ScopedEngine engine ("nonAscii");
    RecordingBrowser browser;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return browser.loaded.size() == 1; }, 60000));
    const juce::String first (juce::CharPointer_UTF8 ("http://x/\xc3\x9c" "n\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9 \xe2\x82\xac"));
    EXPECT_EQ (browser.loaded[0], first);

    // The message cut short is dropped; the one after it arrives whole.
    browser.goToURL ("http://x/go");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return browser.loaded.size() >= 2; }, 60000));
    EXPECT_EQ (browser.loaded.joinIntoString (" | "), first + " | http://x/next");
}

TEST (StandInEngineMessages, NumbersBeyondTheIntegersAreRefusedOrAnsweredWithoutOverflow)
{
    ScopedEngine engine ("hostileNumbers");
    RecordingBrowser browser;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return browser.loaded.size() >= 2; }, 60000));
    EXPECT_EQ (browser.loaded.joinIntoString (" | "), "http://x/decided | http://x/decided");
}

TEST (StandInEngineStart, TheMessageThreadRunsWhileTheEngineStartsAndItsViewIsEmbeddedWhenReported)
{
    // This engine reports its view only after the browser has sent it a page, which a call
    // on the message thread does: the engine cannot start while that thread waits for it.
    ScopedEngine engine ("late");
    RecordingBrowser browser;
    browser.setSize (300, 200);
    EXPECT_FALSE (browser.isEngineRunning());
    EXPECT_TRUE (browser.isEngineStarting());

    juce::MessageManager::callAsync ([&browser] { browser.goToURL ("http://x/go"); });
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return browser.isEngineRunning(); }, 60000));
    EXPECT_FALSE (browser.isEngineStarting());
    ASSERT_EQ (browser.getNumChildComponents(), 1);
    EXPECT_EQ (browser.getChildComponent (0)->getBounds(), browser.getLocalBounds());
}

class OfflineEngine : public ::testing::TestWithParam<const char*>
{
};

TEST_P (OfflineEngine, ThePageEndsOnTheErrorAsReadableTextWhicheverWayTheErrorPagesRace)
{
    const std::string race = GetParam();
    ScopedEngine engine (("offline-" + race).c_str());
    RecordingBrowser browser;
    browser.goToURL ("https://x.invalid/inapp");

    const juce::String error (juce::CharPointer_UTF8 ("Error resolving \xe2\x80\x9cx.invalid\xe2\x80\x9d: Name or service not known"));
    const auto errorPage = "data:text/plain;charset=utf-8," + juce::URL::addEscapeChars (error, true);

    // Replaced, the error page is loaded again and shown once more.
    const int shown = race == "replace" ? 2 : 1;
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return browser.loaded.size() >= shown; }, 60000));
    for (const auto& page : browser.loaded)
        EXPECT_EQ (page, errorPage) << "failed loads and the pages that end them are not reported";
    EXPECT_EQ (browser.errors.joinIntoString (" | "), error) << "only the load's own error is";
    EXPECT_EQ (browser.getLoadedURL(), errorPage);
}

INSTANTIATE_TEST_SUITE_P (Races, OfflineEngine, ::testing::Values ("cancel", "replace"),
                          [] (const auto& race) { return std::string (race.param); });

/** An engine that never reports its view and ignores SIGTERM. */
class SilentEngine : public ::testing::Test
{
protected:
    SilentEngine() { std::thread ([] {}).join(); }

    ScopedEngine engine { "silent" };
    const int threadsBefore = threadCount();
};

TEST_F (SilentEngine, ClosingThePageWhileTheEngineStartsEndsItAtOnce)
{
    ChildProcessWebBrowser::Timing timing;
    timing.startMs = 60000;
    const auto started = std::chrono::steady_clock::now();
    {
        Watchdog watchdog (90);
        RecordingBrowser browser (timing);
        EXPECT_TRUE (browser.isEngineStarting());
        EXPECT_EQ (engineChildren().size(), 1u);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - started).count();

    // Far within the start limit, however busy the machine.
    EXPECT_LT (took, 20000) << "the page waited for the engine to start";
    EXPECT_TRUE (engineChildren().empty());
    EXPECT_EQ (threadCount(), threadsBefore);
    testsupport::runMessageLoopFor (50);
}

TEST_F (SilentEngine, AnEngineThatDoesNotReportItsViewInTimeIsEnded)
{
    ChildProcessWebBrowser::Timing timing;
    timing.startMs = 300;
    RecordingBrowser browser (timing);

    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! browser.isEngineStarting(); }, 60000));
    EXPECT_FALSE (browser.isEngineRunning());
    EXPECT_FALSE (browser.isReading());
    EXPECT_TRUE (engineChildren().empty());
    EXPECT_EQ (threadCount(), threadsBefore);
}

INSTANTIATE_TEST_SUITE_P (Behaviours, StandInEngine, ::testing::Values ("obedient", "gone", "stubborn"),
                          [] (const auto& info) { return std::string (info.param); });
} // namespace

// Errors about a view that has gone are expected; Xlib's default handler would end the program.
static int ignoreXError (Display*, XErrorEvent*) { return 0; }

int main (int argc, char** argv)
{
    if (argc >= 4 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0)
    {
        const char* mode = std::getenv (engineVariable);
        return runStandInEngine (mode != nullptr ? mode : "obedient", std::atoi (argv[2]), std::atoi (argv[3]));
    }

    XSetErrorHandler (ignoreXError);
    return testsupport::runBrowserTests (argc, argv);
}
