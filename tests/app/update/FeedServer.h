#pragma once

#include "app/update/ReleaseFeed.h"
#include "tests/support/HttpTestServer.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace updatetest
{
using Response = testsupport::HttpTestServer::Response;

inline const std::string mainPath = "/main/products.json";
inline const std::string mirrorPath = "/mirror/products.json";

/** A release feed with one product and its firmware component. */
inline std::string feedJson (const juce::String& productName, const juce::String& version,
                             const juce::var& releaseNumber, const juce::String& url = "http://127.0.0.1/none.bin",
                             const juce::String& checksum = "00000000000000000000000000000000")
{
    auto* release = new juce::DynamicObject();
    release->setProperty ("version", version);
    if (! releaseNumber.isVoid())
        release->setProperty ("device_release_number", releaseNumber);
    auto* binary = new juce::DynamicObject();
    binary->setProperty ("url", url);
    binary->setProperty ("checksum", checksum);
    release->setProperty ("binary", juce::var (binary));

    auto* component = new juce::DynamicObject();
    component->setProperty ("name", "firmware");
    component->setProperty ("latest_release", juce::var (release));

    auto* product = new juce::DynamicObject();
    product->setProperty ("name", productName);
    product->setProperty ("components", juce::Array<juce::var> { juce::var (component) });

    auto* root = new juce::DynamicObject();
    root->setProperty ("products", juce::Array<juce::var> { juce::var (product) });
    return juce::JSON::toString (juce::var (root)).toStdString();
}

/** Points $XDG_CACHE_HOME at a fresh folder of the test's own while it exists, so the
    default download folder lies there. */
class ScopedCacheFolder
{
public:
    ScopedCacheFolder()
    {
        root.createDirectory();
        ::chmod (root.getFullPathName().toRawUTF8(), 0700);
        useCacheFolder (root);
    }

    ~ScopedCacheFolder()
    {
        restore ("XDG_CACHE_HOME", savedCache);
        restore ("HOME", savedHome);
        root.deleteRecursively();
    }

    /** $XDG_CACHE_HOME names this folder (which need not exist). */
    void useCacheFolder (const juce::File& folder)
    {
        ::setenv ("XDG_CACHE_HOME", folder.getFullPathName().toRawUTF8(), 1);
        base = folder;
    }

    /** No $XDG_CACHE_HOME, and $HOME names this folder: the cache folder is its ".cache". */
    void useHomeFolder (const juce::File& home)
    {
        ::unsetenv ("XDG_CACHE_HOME");
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        base = home.getChildFile (".cache");
    }

    /** The cache folder the program is given. */
    juce::File cacheFolder() const { return base; }
    /** Where images go by default. */
    juce::File updateFolder() const { return base.getChildFile ("Tessmar/Qoro/Update"); }

    const juce::File root = juce::File::createTempFile ("kiv-cache");

private:
    static std::optional<std::string> saved (const char* name)
    {
        if (const auto* value = std::getenv (name))
            return std::string (value);
        return std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    const std::optional<std::string> savedCache = saved ("XDG_CACHE_HOME"), savedHome = saved ("HOME");
    juce::File base;
};

inline juce::String md5Of (const std::string& bytes)
{
    return juce::MD5 (bytes.data(), bytes.size()).toHexString();
}

/** Runs a job on a thread of its own, which may be asked to stop as a waiting box's Cancel
    asks its job's thread. */
class JobOnThread : public juce::Thread
{
public:
    explicit JobOnThread (std::function<void()> jobToRun) : juce::Thread ("Test job"), job (std::move (jobToRun)) { startThread(); }
    ~JobOnThread() override { stopThread (-1); }

    void run() override { job(); }

private:
    std::function<void()> job;
};

/** Waits for the condition, at most timeoutMs (a bound against a hang only). */
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 60000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        juce::Thread::sleep (5);
    }
    return true;
}

/** A loopback server that stands in for both feed addresses; the default settings come back
    when it goes. By default the limits are far away, so a loaded machine cannot end a fetch
    that the server answers; tests of the limits give their own. */
class FeedServer
{
public:
    explicit FeedServer (int connectTimeoutMs = 10000, int deadlineMs = 60000)
    {
        auto settings = ReleaseFeed::defaultSettings();
        settings.addresses = { server.url (mainPath), server.url (mirrorPath) };
        settings.feedConnectTimeoutMs = connectTimeoutMs;
        settings.feedDeadlineMs = deadlineMs;
        settings.imageConnectTimeoutMs = connectTimeoutMs;
        settings.imageDeadlineMs = deadlineMs;
        ReleaseFeed::setSettings (settings);
    }

    ~FeedServer() { ReleaseFeed::setSettings (ReleaseFeed::defaultSettings()); }

    /** Both addresses answer with this feed. */
    void serveFeed (const std::string& json)
    {
        server.setResponse (mainPath, Response::ok (json, "application/json"));
        server.setResponse (mirrorPath, Response::ok (json, "application/json"));
    }

    /** The feed names an image served here, with its true checksum. */
    void serveRelease (const juce::String& productName, const juce::String& version, int releaseNumber,
                       const std::string& imagePath, const std::string& image)
    {
        server.setResponse (juce::String (imagePath).replace (" ", "%20").toStdString(), Response::ok (image));
        serveFeed (feedJson (productName, version, releaseNumber, server.url (imagePath), md5Of (image)));
    }

    testsupport::HttpTestServer server;
};
} // namespace updatetest
