#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <thread>

/** A web browser whose engine (WebKit) runs in a child process: this program started again
    with "--juce-gtkwebkitfork-child", which the framework's entry point hands to its engine
    host, and whose view is embedded here. It speaks that host's protocol: the child first
    writes its view's window id, then both sides exchange messages of a native-size length
    followed by that many bytes of JSON ({"cmd": ..., "params": ...}).

    Nothing here waits without limit, whatever the child does: the reader thread never waits
    for the message thread, writes never block and never raise SIGPIPE, and close() ends the
    child for certain (asked to quit, then terminated, then killed, each after a short wait),
    reaps it and joins the reader. This process never loads the engine's libraries. */
class ChildProcessWebBrowser : public juce::Component
{
public:
    struct Timing
    {
        int startMs = 10000;     // for the child to report its view
        int quitMs = 500;        // for the child to end after "quit"
        int terminateMs = 500;   // after SIGTERM, before SIGKILL
    };

    ChildProcessWebBrowser();
    explicit ChildProcessWebBrowser (Timing timing);
    ~ChildProcessWebBrowser() override;

    void goToURL (const juce::String& url);

    /** Ends the child and the reader thread; afterwards the browser shows a blank page.
        Message thread; may be called again. */
    void close();

    /** Whether the engine reported its view (and it is embedded). */
    bool isEngineRunning() const noexcept { return view != nullptr; }

    /** The child's process id until it has been reaped; 0 after that. */
    int getChildProcessId() const noexcept { return child; }

    /** The reader thread still runs. */
    bool isReading() const noexcept { return reader.joinable(); }

    virtual bool pageAboutToLoad (const juce::String& url);
    virtual void pageFinishedLoading (const juce::String& url);
    /** Return true to show the error text in place of the page. */
    virtual bool pageLoadHadNetworkError (const juce::String& error);
    virtual void windowCloseRequest();
    virtual void newWindowAttemptingToLoad (const juce::String& url);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** One message as the engine host reads it. */
    static juce::MemoryBlock frame (const juce::String& command, const juce::var& params);

private:
    class FrameReader;

    bool start();
    void send (const juce::String& command, const juce::var& params);
    void handle (const juce::String& command, const juce::var& params);
    void endChild();
    static void readMessages (int fd, int stopFd, std::weak_ptr<ChildProcessWebBrowser*> token);

    Timing timing;
    int child = 0;
    int toChild = -1, fromChild = -1;
    int stopPipe[2] { -1, -1 };
    std::thread reader;
    std::unique_ptr<juce::XEmbedComponent> view;
    std::shared_ptr<ChildProcessWebBrowser*> self;

    JUCE_DECLARE_NON_COPYABLE (ChildProcessWebBrowser)
};
