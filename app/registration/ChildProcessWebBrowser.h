#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>
#include <thread>

/** A web browser whose engine (WebKit) runs in a child process: this program started again
    with "--juce-gtkwebkitfork-child", which the framework's entry point hands to its engine
    host, and whose view is embedded here. It speaks that host's protocol: the child first
    writes its view's window id, then both sides exchange messages of a native-size length
    followed by that many bytes of JSON ({"cmd": ..., "params": ...}).

    The message thread never waits for the engine to start: its view is awaited on the reader
    thread and embedded by a message when it comes (the page is blank until then); an engine
    that does not report its view within the start time is killed.

    Nothing here waits without limit, whatever the child does: the reader thread never waits
    for the message thread, writes never block and never raise SIGPIPE, and close() ends the
    child for certain (asked to quit, then terminated, then killed, each after a short wait;
    one still starting is terminated at once), reaps it and joins the reader. This process
    never loads the engine's libraries; the child does not outlive it. */
class ChildProcessWebBrowser : public juce::Component
{
public:
    struct Timing
    {
        int startMs = 60000;     // for the child to report its view (only a hung engine takes it)
        int quitMs = 500;        // for the child to end after "quit"
        int terminateMs = 500;   // after SIGTERM, before SIGKILL
    };

    ChildProcessWebBrowser();
    explicit ChildProcessWebBrowser (Timing timing);
    ~ChildProcessWebBrowser() override;

    void goToURL (const juce::String& url);

    /** The address last sent to the engine (an error page of this browser's included). */
    const juce::String& getRequestedURL() const noexcept { return requestedURL; }

    /** The page the engine last finished loading, whether or not it was reported. */
    const juce::String& getLoadedURL() const noexcept { return loadedURL; }

    /** Ends the child and the reader thread; afterwards the browser shows a blank page.
        Message thread; may be called again. */
    void close();

    /** Whether the engine reported its view (and it is embedded). */
    bool isEngineRunning() const noexcept { return view != nullptr; }

    /** Whether the engine has been started and its view is still awaited. */
    bool isEngineStarting() const noexcept { return child > 0 && ! viewReported; }

    /** The child's process id until it has been reaped; 0 after that. */
    int getChildProcessId() const noexcept { return child; }

    /** The reader thread still runs. */
    bool isReading() const noexcept { return reader.joinable(); }

    virtual bool pageAboutToLoad (const juce::String& url);
    virtual void pageFinishedLoading (const juce::String& url);
    /** Return true to show the error text in place of the page. From then until the next
        goToURL, failed loads and the pages ending them are not reported: they are the
        engine's own error page and this one cancelling each other, and when the engine's
        page takes the place of this one, this one is loaded again. */
    virtual bool pageLoadHadNetworkError (const juce::String& error);
    virtual void windowCloseRequest();
    virtual void newWindowAttemptingToLoad (const juce::String& url);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** One message as the engine host reads it. */
    static juce::MemoryBlock frame (const juce::String& command, const juce::var& params);

private:
    class FrameReader;

    /** What the reader thread knows of the engine. */
    struct Engine
    {
        int pid;
        int output;      // the engine's messages, non-blocking
        int stop;        // readable when the reader is to end
        int startMs;
    };

    bool start();
    void embed (unsigned long windowId);
    void engineDidNotStart();
    void load (const juce::String& url);
    void send (const juce::String& command, const juce::var& params);
    void handle (const juce::String& command, const juce::var& params);
    void endChild();
    /** The view's window id; 0 when none came in time, none when the reader is to end. */
    static std::optional<unsigned long> readView (const Engine& engine);
    static void readMessages (Engine engine, std::weak_ptr<ChildProcessWebBrowser*> token);

    Timing timing;
    int child = 0;
    int toChild = -1, fromChild = -1;
    int stopPipe[2] { -1, -1 };
    std::thread reader;
    std::unique_ptr<juce::XEmbedComponent> view;
    bool viewReported = false;
    juce::String requestedURL, loadedURL;
    juce::String errorPage;        // while the error page is wanted
    int errorPageLoads = 0;
    static constexpr int maxErrorPageLoads = 5;
    std::shared_ptr<ChildProcessWebBrowser*> self;

    JUCE_DECLARE_NON_COPYABLE (ChildProcessWebBrowser)
};
