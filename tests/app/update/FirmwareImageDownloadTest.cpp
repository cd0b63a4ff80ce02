// Image downloads from a loopback server: only a whole image with the right MD5 is stored,
// only inside the destination folder, and nothing else is left behind.

#include "app/update/FirmwareImageDownload.h"
#include "tests/app/update/FeedServer.h"
#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace updatetest;

namespace
{
// 28 bytes long: more than the five sent before a stall, fewer than the 1000 that the truncated
// case declares, and far below the size cap.
const std::string image = "TESSMAR_FIRMWARE image bytes";

struct DownloadCase
{
    const char* name;
    std::string requestPath;     // as the address names it (may hold spaces)
    // Differs from requestPath where the address is escaped or shortened before it is sent; only
    // this path gets the response.
    std::string servedPath;      // as the server sees it
    Response response;
    juce::String checksum;       // empty: the image's true MD5
    const char* storedName;      // empty: nothing stored
};

void PrintTo (const DownloadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Works on a copy, so the plain response shared by all cases stays unchanged. Cases pass -1 for a
// setting they do not use.
Response with (Response r, int64_t declared, int64_t stallAfter, int64_t generated)
{
    r.declaredLength = declared;
    r.stallAfterBytes = stallAfter;
    r.generatedBytes = generated;
    return r;
}

// A missing length is no reason to refuse an image: the whole one is stored, while the huge one
// must be stopped by counting the bytes received.
Response withoutLength (Response r)
{
    r.sendsLength = false;
    return r;
}

// The stored name is the last part of the address after unescaping: "a%2Fb.bin" becomes "a/b.bin"
// and then "b.bin", so an escaped slash cannot lead out of the folder. A name that comes out
// empty, "." or ".." is replaced by "firmware.bin". The checksum is compared with its case, so the
// upper-case MD5 of the right image is refused. The huge bodies are 8 MiB against a cap of 1 MiB.
std::vector<DownloadCase> downloadCases()
{
    const auto ok = Response::ok (image);
    return {
        { "SpacesSentEscapedStoredPlain", "/fw/new image.bin", "/fw/new%20image.bin", ok, {}, "new image.bin" },
        { "UpperCaseChecksum", "/fw/a.bin", "/fw/a.bin", ok, md5Of (image).toUpperCase(), "" },
        { "WrongChecksum", "/fw/a.bin", "/fw/a.bin", ok, md5Of (image + "x"), "" },
        { "NotFound", "/fw/a.bin", "/fw/other.bin", ok, {}, "" },
        { "Truncated", "/fw/a.bin", "/fw/a.bin", with (ok, 1000, -1, -1), {}, "" },
        { "HugeStoppedAtTheCap", "/fw/a.bin", "/fw/a.bin", with (ok, -1, -1, 8 << 20), {}, "" },
        { "HugeWithoutLength", "/fw/a.bin", "/fw/a.bin", withoutLength (with (ok, -1, -1, 8 << 20)), {}, "" },
        { "WholeWithoutLength", "/fw/a.bin", "/fw/a.bin", withoutLength (ok), {}, "a.bin" },
        { "Stall", "/fw/a.bin", "/fw/a.bin", with (ok, -1, 5, -1), {}, "" },
        { "DotDot", "/fw/..", "/", ok, {}, "firmware.bin" },
        { "EscapedDotDot", "/fw/%2E%2E", "/fw/%2E%2E", ok, {}, "firmware.bin" },
        { "EscapedSlash", "/fw/a%2Fb.bin", "/fw/a%2Fb.bin", ok, {}, "b.bin" },
        { "EscapedSlashUp", "/fw/%2E%2E%2F%2E%2E%2Fx.bin", "/fw/%2E%2E%2F%2E%2E%2Fx.bin", ok, {}, "x.bin" },
        { "EmptyName", "/fw/", "/fw/", ok, {}, "firmware.bin" },
        { "Dot", "/fw/.", "/fw/", ok, {}, "firmware.bin" },
    };
}

/** Every file and folder below the folder, as relative paths. */
std::set<juce::String> contentsOf (const juce::File& folder)
{
    std::set<juce::String> names;
    // The true makes the search recursive, so a stray file at any depth shows up in the
    // comparison.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.insert (entry.getFile().getRelativePathFrom (folder));
    return names;
}

class DownloadTest : public ::testing::Test
{
protected:
    // Redirects the program's feed settings to the loopback server for as long as the fixture
    // lives.
    FeedServer feed;
    // Used for its unique path; the tests make a folder there, which TearDown() removes with its
    // contents.
    juce::TemporaryFile sandbox { "kiv-download" };
    juce::File root = sandbox.getFile();
    juce::File destination = root.getChildFile ("a").getChildFile ("Update");

    // Makes the parent but not "Update" itself, so a download into the destination has to create
    // that folder.
    void SetUp() override { ASSERT_TRUE (root.getChildFile ("a").createDirectory()); }
    void TearDown() override { root.deleteRecursively(); }

    /** Short limits only where the server stalls: a download that the server answers gets
        limits a loaded machine cannot reach. */
    FirmwareImageDownload::Limits limits (bool serverStalls = false) const
    {
        FirmwareImageDownload::Limits l;
        l.connectTimeoutMs = serverStalls ? 1000 : 10000;
        l.deadlineMs = serverStalls ? 3000 : 60000;
        // 1 MiB.
        l.maxBytes = 1 << 20;
        return l;
    }

    // Goes into the fixture's destination, written with a trailing slash. Returns the stored
    // file's full path, or empty text when nothing was stored.
    juce::String download (const std::string& path, const juce::String& checksum, bool serverStalls = false)
    {
        return FirmwareImageDownload::download (feed.server.url (juce::String (path)), checksum,
                                                destination.getFullPathName() + "/", limits (serverStalls));
    }
};

// DownloadTest has no parameter of its own, so the parameter interface is added beside it and the
// fixture can serve plain and table tests alike.
class DownloadCases : public DownloadTest, public ::testing::WithParamInterface<DownloadCase>
{
};
} // namespace

TEST_P (DownloadCases, StoresOnlyAWholeCheckedImageInsideTheFolder)
{
    const auto& c = GetParam();
    feed.server.setResponse (c.servedPath, c.response);
    const auto before = contentsOf (root);

    // An empty checksum in the table stands for the right one, and a stalling response selects the
    // short limits.
    const auto path = download (c.requestPath, c.checksum.isEmpty() ? md5Of (image) : c.checksum,
                                c.response.stallAfterBytes >= 0);

    auto expected = before;
    // Added to both sets, here and to the result below, so the comparison does not depend on
    // whether a failed download leaves an empty folder behind.
    expected.insert ("a/Update");
    if (*c.storedName != 0)
    {
        const auto stored = destination.getChildFile (c.storedName);
        EXPECT_EQ (path, stored.getFullPathName());
        EXPECT_EQ (stored.loadFileAsString().toStdString(), image);
        expected.insert ("a/Update/" + juce::String (c.storedName));
    }
    else
    {
        EXPECT_EQ (path, juce::String());
    }

    // Nothing outside the folder, and no temporary file left in it.
    auto after = contentsOf (root);
    after.insert ("a/Update");
    EXPECT_EQ (after, expected);
    EXPECT_EQ (destination.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"),
               *c.storedName != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Cases, DownloadCases, ::testing::ValuesIn (downloadCases()),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST_F (DownloadTest, SpacesAreRequestedAsPercentTwenty)
{
    feed.server.setResponse ("/fw/new%20image.bin", Response::ok (image));
    download ("/fw/new image.bin", md5Of (image));
    // Exactly one request: neither a probe beforehand nor a second try with another spelling.
    ASSERT_EQ (feed.server.requestLines().size(), 1u);
    EXPECT_EQ (feed.server.requestLines()[0], "GET /fw/new%20image.bin HTTP/1.1");
}

TEST_F (DownloadTest, ReplacesAnOlderFileButNeverAFolder)
{
    feed.server.setResponse ("/fw/img.bin", Response::ok (image));
    feed.server.setResponse ("/fw/dir.bin", Response::ok (image));
    // Also creates the destination folder, which the next line writes into.
    ASSERT_TRUE (destination.getChildFile ("dir.bin").createDirectory());
    ASSERT_TRUE (destination.getChildFile ("img.bin").replaceWithText ("old"));
    ASSERT_TRUE (destination.getChildFile ("dir.bin").getChildFile ("keep.txt").replaceWithText ("kept"));

    EXPECT_EQ (download ("/fw/img.bin", md5Of (image)), destination.getChildFile ("img.bin").getFullPathName());
    EXPECT_EQ (destination.getChildFile ("img.bin").loadFileAsString().toStdString(), image);

    // The right image with the right checksum is still refused, because a folder already has its
    // name; the file inside shows that the folder was not replaced.
    EXPECT_EQ (download ("/fw/dir.bin", md5Of (image)), juce::String());
    EXPECT_EQ (destination.getChildFile ("dir.bin").getChildFile ("keep.txt").loadFileAsString(), "kept");
}

TEST_F (DownloadTest, OnlyHttpAndHttpsAreRead)
{
    // A real image with a matching checksum, so only the scheme can be the reason for the refusal.
    const auto local = root.getChildFile ("local.bin");
    ASSERT_TRUE (local.replaceWithText (image));
    const auto before = contentsOf (root);

    for (auto address : { "file://" + local.getFullPathName(), juce::String ("ftp://127.0.0.1/local.bin"),
                          juce::String ("127.0.0.1/local.bin") })
        EXPECT_EQ (FirmwareImageDownload::download (address, md5Of (image), destination.getFullPathName(), limits()), juce::String())
            << address;

    // The destination folder is not in the earlier listing either, so a refused address must not
    // even create it.
    EXPECT_EQ (contentsOf (root), before);
}

TEST_F (DownloadTest, LatestReleaseFromTheFeed)
{
    // Serves the feed and the image together, so the call below has to read the address and the
    // checksum from the feed before it can fetch anything.
    feed.serveRelease ("KIV 16", "2.0.0", 0x200, "/fw/kiv 16.bin", image);

    const auto path = downloadLatestRelease ("KIV 16", "firmware", destination.getFullPathName() + "/");
    EXPECT_EQ (path, destination.getChildFile ("kiv 16.bin").getFullPathName());
    EXPECT_EQ (juce::File (path).loadFileAsString().toStdString(), image);
}

TEST_F (DownloadTest, FeedAndImageBehindRedirectsThatNameTheTargetFirst)
{
    using Place = Response::Place;
    // Sets up the image and a direct feed first; the loop then replaces the feed at both addresses
    // with redirects, so this order matters.
    feed.serveRelease ("KIV 16", "2.0.0", 0x200, "/fw/kiv16.bin", image);
    for (const auto& path : { mainPath, mirrorPath })
    {
        feed.server.setResponse ("/moved" + path, Response::ok (feedJson ("KIV 16", "2.0.0", 0x200, feed.server.url ("/fw/latest.bin"),
                                                                          md5Of (image)), "application/json"));
        feed.server.setResponse (path, Response::redirect (302, "/moved" + path, Place::first));
    }
    // A relative target, resolved against the folder of the redirecting address: "/fw/latest.bin"
    // leads to "/fw/kiv16.bin".
    feed.server.setResponse ("/fw/latest.bin", Response::redirect (301, "kiv16.bin", Place::first));

    const auto path = downloadLatestRelease ("KIV 16", "firmware", destination.getFullPathName() + "/");
    // The name comes from the address in the feed, not from the redirect's target.
    EXPECT_EQ (path, destination.getChildFile ("latest.bin").getFullPathName());
    EXPECT_EQ (juce::File (path).loadFileAsString().toStdString(), image);
    EXPECT_EQ (feed.server.requestsFor ("/fw/kiv16.bin").size(), 1u);
}

namespace
{
/** The mode bits of a folder (links not followed). */
int modeOf (const juce::File& f)
{
    // -1 for a path that cannot be examined matches no mode. The mask keeps the set-id and sticky
    // bits, so a comparison with 0700 is exact.
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

/** Every folder below the folder, links not followed. */
std::set<std::string> foldersBelow (const juce::File& folder)
{
    std::set<std::string> found;
    // With an error code, a missing or unreadable folder ends the walk instead of throwing.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it (folder.getFullPathName().toStdString(), error), end; it != end; it.increment (error))
        if (it->is_directory() && ! it->is_symlink())
            found.insert (it->path().string());
    return found;
}

/** The umask in force while it exists. */
struct ScopedUmask
{
    // The call sets the new mask and returns the old one. The mask belongs to the whole process,
    // so it also governs folders made on other threads while this object exists.
    explicit ScopedUmask (mode_t mask) : previous (::umask (mask)) {}
    ~ScopedUmask() { ::umask (previous); }
    const mode_t previous;
};

// Creates the target and the link's parent folders as needed. Fails if something already exists at
// the link's own path.
bool linkTo (const juce::File& link, const juce::File& target)
{
    return link.getParentDirectory().createDirectory() && target.createDirectory()
           && ::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

// Unlike the mode given when a folder is made, this one is not reduced by the umask, so a case
// gets exactly the bits it asks for.
bool setMode (const juce::File& f, mode_t mode)
{
    return ::chmod (f.getFullPathName().toRawUTF8(), mode) == 0;
}

// Changing the owner normally needs root, hence needsRoot in the cases that call this.
bool setOwner (const juce::File& f, uid_t user, gid_t group)
{
    return ::chown (f.getFullPathName().toRawUTF8(), user, group) == 0;
}

/** A user and a group the test's user is not: nobody and nogroup. */
constexpr uid_t otherUser = 65534;
constexpr gid_t sharedGroup = 65534;

struct FolderCase
{
    const char* name;
    mode_t umask;
    /** Readies the cache folder (a 0700 folder of the user's own unless it says otherwise)
        before the download; null leaves it alone. */
    std::function<bool (ScopedCacheFolder& cache, const juce::File& elsewhere)> prepare;
    /** Null: the image is stored. Else the folder refused, relative to the cache folder
        ("" for the cache folder itself), and why. */
    const char* refused;
    // Must match the end of the logged line word for word; null when the image is stored.
    const char* reason;
    /** Giving a folder to another user or group needs root. */
    bool needsRoot;
};

void PrintTo (const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Under umask 002 a folder made in the ordinary way gets 0775, which its group can write, so those
// cases show that the download sets 0700 itself. The cache folder is judged more mildly than the
// folders below it: it may be a link to a private folder, or writable by its user's private group
// with mode 0770. "Tessmar" and "Update" may not be links, and "Update" with 0770 is refused.
const std::vector<FolderCase> folderCases {
    { "MadeWhenMissing", 022, nullptr, nullptr, nullptr, false },
    { "MadeUnderUmask002", 002, nullptr, nullptr, nullptr, false },
    { "FreshCacheFolderUnderUmask002", 002, [] (auto& cache, auto&) {
          cache.useCacheFolder (cache.root.getChildFile ("fresh/cache"));
          return true; }, nullptr, nullptr, false },
    { "NoCacheFolderInTheHomeFolderUnderUmask002", 002, [] (auto& cache, auto&) {
          const auto home = cache.root.getChildFile ("home");
          cache.useHomeFolder (home);
          return home.createDirectory(); }, nullptr, nullptr, false },
    { "CacheFolderItsUsersPrivateGroupCanWrite", 002, [] (auto& cache, auto&) {
          return setOwner (cache.root, ::geteuid(), ::getegid()) && setMode (cache.root, 0770); }, nullptr, nullptr, true },
    { "CacheFolderIsALinkToAPrivateFolder", 022, [] (auto& cache, auto&) {
          const auto real = cache.root.getChildFile ("real");
          cache.useCacheFolder (cache.root.getChildFile ("link"));
          return linkTo (cache.cacheFolder(), real) && setMode (real, 0700); }, nullptr, nullptr, false },
    { "UpdateFolderIsALink", 022, [] (auto& cache, auto& elsewhere) {
          return linkTo (cache.updateFolder(), elsewhere); }, "Tessmar/Qoro/Update", "a link", false },
    { "TessmarFolderIsALink", 022, [] (auto& cache, auto& elsewhere) {
          return linkTo (cache.cacheFolder().getChildFile ("Tessmar"), elsewhere); }, "Tessmar", "a link", false },
    { "OthersCanWriteTheFolder", 022, [] (auto& cache, auto&) {
          return cache.updateFolder().createDirectory() && setMode (cache.updateFolder(), 0777); },
      "Tessmar/Qoro/Update", "writable by others (mode 0777)", false },
    { "ItsGroupCanWriteTheFolder", 022, [] (auto& cache, auto&) {
          return cache.updateFolder().createDirectory() && setMode (cache.updateFolder(), 0770); },
      "Tessmar/Qoro/Update", "writable by its group (mode 0770)", false },
    { "AllCanWriteTheCacheFolder", 022, [] (auto& cache, auto&) { return setMode (cache.root, 0777); },
      "", "writable by others (mode 0777)", false },
    { "OnlyOthersCanWriteTheCacheFolder", 022, [] (auto& cache, auto&) { return setMode (cache.root, 0702); },
      "", "writable by others (mode 0702)", false },
    { "ASharedGroupCanWriteTheCacheFolder", 002, [] (auto& cache, auto&) {
          return setOwner (cache.root, ::geteuid(), sharedGroup) && setMode (cache.root, 0770); },
      "", "writable by a group shared with other users (mode 0770)", true },
    { "AnotherUserOwnsTheCacheFolder", 022, [] (auto& cache, auto&) { return setOwner (cache.root, otherUser, sharedGroup); },
      "", "owned by another user", true },
    { "AnotherUserOwnsTheFolder", 022, [] (auto& cache, auto&) {
          const auto f = cache.cacheFolder().getChildFile ("Tessmar/Qoro");
          return f.createDirectory() && setMode (f, 0700) && setOwner (f, otherUser, sharedGroup); },
      "Tessmar/Qoro", "owned by another user", true },
};

class DownloadFolder : public ::testing::TestWithParam<FolderCase>
{
};
} // namespace

TEST_P (DownloadFolder, ImagesGoOnlyIntoTheUsersPrivateCacheFolder)
{
    const auto& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user or group needs root";

    // Declared first and so destroyed last: the environment variables come back after the server
    // has gone.
    ScopedCacheFolder cache;
    FeedServer feed;
    feed.serveRelease ("KIV 16", "2.0.0", 0x200, "/fw/kiv16.bin", image);
    juce::TemporaryFile elsewhereHolder;
    const auto elsewhere = elsewhereHolder.getFile();
    // Set before prepare runs, so the folders a case makes are subject to its umask too.
    ScopedUmask mask (c.umask);
    if (c.prepare != nullptr)
    {
        // A preparation that failed would leave an ordinary private folder, and the case would
        // test something else.
        ASSERT_TRUE (c.prepare (cache, elsewhere));
    }

    // Taken after the preparation, so folders a case made with other modes are not held to 0700
    // below.
    const auto before = foldersBelow (cache.root);
    testsupport::DebugCapture debug;
    // An empty folder argument selects the default download folder under the cache folder.
    const auto path = downloadLatestRelease ("KIV 16", "firmware", {});

    if (c.refused == nullptr)
    {
        const auto folder = cache.updateFolder();
        EXPECT_EQ (path, folder.getChildFile ("kiv16.bin").getFullPathName());
        EXPECT_EQ (juce::File (path).loadFileAsString().toStdString(), image);
        // Reads the file back through the program's own check, which has to accept the folder the
        // download has just made.
        EXPECT_EQ (FirmwareImageDownload::checksumOfStored (juce::File (path)), md5Of (image));

        // Every folder the download made, the cache folder and its parents included, is 0700.
        for (const auto& made : foldersBelow (cache.root))
        {
            if (before.count (made) == 0)
            {
                EXPECT_EQ (modeOf (juce::File (made)), 0700) << made;
            }
        }
        // Walks from "Update" up to "Tessmar" and stops before the cache folder, whose mode may be
        // the case's own, such as 0770.
        for (auto f = folder; f != cache.cacheFolder(); f = f.getParentDirectory())
            EXPECT_EQ (modeOf (f), 0700) << f.getFullPathName();
    }
    else
    {
        EXPECT_EQ (path, juce::String());
        // The image must not reach the link's target, even if the returned path is empty.
        EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0) << "nothing through a link";
        EXPECT_FALSE (cache.updateFolder().getChildFile ("kiv16.bin").exists());

        const auto folder = *c.refused == 0 ? cache.cacheFolder() : cache.cacheFolder().getChildFile (c.refused);
        // Names the folder that failed, not the final one: for a linked "Tessmar" the line ends
        // with "Tessmar: a link".
        const auto line = "Error: the firmware download folder is not private: " + folder.getFullPathName() + ": " + c.reason;
        EXPECT_TRUE (debug.contains (line.toStdString())) << line;
    }

    // A case may have turned this path into a folder, so it is removed with its contents instead
    // of being left to the holder, which is meant for a single file.
    elsewhere.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (Folders, DownloadFolder, ::testing::ValuesIn (folderCases),
                          [] (const auto& param) { return std::string (param.param.name); });

namespace
{
struct DownloadEndCase
{
    const char* name;
    bool cancelled;                  // else the deadline ends the download
    // Every entry must contain "URL", because the test replaces it without checking that it was
    // found.
    std::vector<std::string> lines;  // with "URL" for the image's address
    const char* neverWritten;        // no line holds this
};

void PrintTo (const DownloadEndCase& c, std::ostream* os)
{
    *os << c.name;
}

// A cancel writes one plain line and no error. The deadline writes two errors, the cause and the
// failure, and must not mention a cancel.
const std::vector<DownloadEndCase> downloadEndCases {
    { "Cancelled", true, { "Firmware image download cancelled: URL" }, "Error:" },
    { "Deadline", false, { "Error: firmware image download timed out: URL", "Error: firmware image download failed: URL" }, "cancelled" },
};

class DownloadEnds : public DownloadTest, public ::testing::WithParamInterface<DownloadEndCase>
{
};
} // namespace

TEST_P (DownloadEnds, ACancelIsNoErrorButTheDeadlineIs)
{
    const auto& c = GetParam();
    // The server sends half the image, then nothing for minutes: only the user's cancel or
    // the deadline ends the download.
    auto stalling = Response::ok (image);
    // Some of the body has arrived but never the whole, so the transfer is under way when it is
    // ended.
    stalling.stallAfterBytes = 5;
    feed.server.setResponse ("/fw/a.bin", stalling);
    auto l = limits();
    // Ten minutes rules out the connection limit as the cause; with the deadline at ten minutes or
    // one second, each case has a single way to end.
    l.connectTimeoutMs = 600000;
    l.deadlineMs = c.cancelled ? 600000 : 1000;
    const auto address = feed.server.url ("/fw/a.bin");
    testsupport::DebugCapture debug;

    // The job writes path before it sets this flag, and the test reads path only after seeing the
    // flag, so the two threads never touch the string at once.
    std::atomic<bool> ended { false };
    // The starting text differs from the empty result of a failed download, so a job that never
    // assigned its result would be noticed.
    juce::String path ("not downloaded");
    // Declared after everything its lambda captures: its destructor waits for the thread, so those
    // variables outlive the job even when an assertion leaves the test early.
    JobOnThread job ([&] {
        path = FirmwareImageDownload::download (address, md5Of (image), destination.getFullPathName() + "/", l);
        ended = true;
    });
    if (c.cancelled)
    {
        // The cancel waits until the server has the request, so it meets a running download and
        // not one that has yet to begin.
        ASSERT_TRUE (waitUntil ([&] { return feed.server.requests().size() == 1; }));
        job.signalThreadShouldExit();
    }
    ASSERT_TRUE (waitUntil ([&] { return ended.load(); }));

    EXPECT_EQ (path, juce::String());
    EXPECT_EQ (destination.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    // Taken by value because the address is filled into the copy; the table itself is constant.
    for (auto line : c.lines)
    {
        line.replace (line.find ("URL"), 3, address.toStdString());
        EXPECT_TRUE (debug.contains (line)) << line;
    }
    // Looks at every captured line, so an extra message of the wrong kind fails the case even when
    // the expected ones are present.
    for (const auto& line : debug.lines())
        EXPECT_EQ (line.find (c.neverWritten), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P (Ends, DownloadEnds, ::testing::ValuesIn (downloadEndCases),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST_F (DownloadTest, AFolderNamedByTheCallerMustBePrivateToo)
{
    feed.server.setResponse ("/fw/a.bin", Response::ok (image));
    const auto target = root.getChildFile ("target");
    // The destination is now a link to a folder that would otherwise do.
    ASSERT_TRUE (linkTo (destination, target));

    EXPECT_EQ (download ("/fw/a.bin", md5Of (image)), juce::String());
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    EXPECT_EQ (FirmwareImageDownload::checksumOfStored (destination.getChildFile ("a.bin")), juce::String());

    // Removes the link itself and not its target, so the next download finds nothing at that path
    // and makes a real folder with mode 0700 there. The same request then succeeds, which shows
    // that the link was the reason for the refusal.
    ASSERT_TRUE (destination.deleteFile());
    EXPECT_EQ (download ("/fw/a.bin", md5Of (image)), destination.getChildFile ("a.bin").getFullPathName());
    EXPECT_EQ (modeOf (destination), 0700);
    EXPECT_EQ (FirmwareImageDownload::checksumOfStored (destination.getChildFile ("a.bin")), md5Of (image));
}
