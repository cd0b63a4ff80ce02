// Image downloads from a loopback server: only a whole image with the right MD5 is stored,
// only inside the destination folder, and nothing else is left behind.

#include "app/update/FirmwareImageDownload.h"
#include "tests/app/update/FeedServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace updatetest;

namespace
{
const std::string image = "TESSMAR_FIRMWARE image bytes";

struct DownloadCase
{
    const char* name;
    std::string requestPath;     // as the address names it (may hold spaces)
    std::string servedPath;      // as the server sees it
    Response response;
    juce::String checksum;       // empty: the image's true MD5
    const char* storedName;      // empty: nothing stored
};

void PrintTo (const DownloadCase& c, std::ostream* os)
{
    *os << c.name;
}

Response with (Response r, int64_t declared, int64_t stallAfter, int64_t generated)
{
    r.declaredLength = declared;
    r.stallAfterBytes = stallAfter;
    r.generatedBytes = generated;
    return r;
}

Response withoutLength (Response r)
{
    r.sendsLength = false;
    return r;
}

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
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.insert (entry.getFile().getRelativePathFrom (folder));
    return names;
}

class DownloadTest : public ::testing::Test
{
protected:
    FeedServer feed;
    juce::TemporaryFile sandbox { "kiv-download" };
    juce::File root = sandbox.getFile();
    juce::File destination = root.getChildFile ("a").getChildFile ("Update");

    void SetUp() override { ASSERT_TRUE (root.getChildFile ("a").createDirectory()); }
    void TearDown() override { root.deleteRecursively(); }

    /** Short limits only where the server stalls: a download that the server answers gets
        limits a loaded machine cannot reach. */
    FirmwareImageDownload::Limits limits (bool serverStalls = false) const
    {
        FirmwareImageDownload::Limits l;
        l.connectTimeoutMs = serverStalls ? 1000 : 10000;
        l.deadlineMs = serverStalls ? 3000 : 60000;
        l.maxBytes = 1 << 20;
        return l;
    }

    juce::String download (const std::string& path, const juce::String& checksum, bool serverStalls = false)
    {
        return FirmwareImageDownload::download (feed.server.url (juce::String (path)), checksum,
                                                destination.getFullPathName() + "/", limits (serverStalls));
    }
};

class DownloadCases : public DownloadTest, public ::testing::WithParamInterface<DownloadCase>
{
};
} // namespace

TEST_P (DownloadCases, StoresOnlyAWholeCheckedImageInsideTheFolder)
{
    const auto& c = GetParam();
    feed.server.setResponse (c.servedPath, c.response);
    const auto before = contentsOf (root);

    const auto path = download (c.requestPath, c.checksum.isEmpty() ? md5Of (image) : c.checksum,
                                c.response.stallAfterBytes >= 0);

    auto expected = before;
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
    ASSERT_EQ (feed.server.requestLines().size(), 1u);
    EXPECT_EQ (feed.server.requestLines()[0], "GET /fw/new%20image.bin HTTP/1.1");
}

TEST_F (DownloadTest, ReplacesAnOlderFileButNeverAFolder)
{
    feed.server.setResponse ("/fw/img.bin", Response::ok (image));
    feed.server.setResponse ("/fw/dir.bin", Response::ok (image));
    ASSERT_TRUE (destination.getChildFile ("dir.bin").createDirectory());
    ASSERT_TRUE (destination.getChildFile ("img.bin").replaceWithText ("old"));
    ASSERT_TRUE (destination.getChildFile ("dir.bin").getChildFile ("keep.txt").replaceWithText ("kept"));

    EXPECT_EQ (download ("/fw/img.bin", md5Of (image)), destination.getChildFile ("img.bin").getFullPathName());
    EXPECT_EQ (destination.getChildFile ("img.bin").loadFileAsString().toStdString(), image);

    EXPECT_EQ (download ("/fw/dir.bin", md5Of (image)), juce::String());
    EXPECT_EQ (destination.getChildFile ("dir.bin").getChildFile ("keep.txt").loadFileAsString(), "kept");
}

TEST_F (DownloadTest, OnlyHttpAndHttpsAreRead)
{
    const auto local = root.getChildFile ("local.bin");
    ASSERT_TRUE (local.replaceWithText (image));
    const auto before = contentsOf (root);

    for (auto address : { "file://" + local.getFullPathName(), juce::String ("ftp://127.0.0.1/local.bin"),
                          juce::String ("127.0.0.1/local.bin") })
        EXPECT_EQ (FirmwareImageDownload::download (address, md5Of (image), destination.getFullPathName(), limits()), juce::String())
            << address;

    EXPECT_EQ (contentsOf (root), before);
}

TEST_F (DownloadTest, LatestReleaseFromTheFeed)
{
    feed.serveRelease ("KIV 16", "2.0.0", 0x200, "/fw/kiv 16.bin", image);

    const auto path = downloadLatestRelease ("KIV 16", "firmware", destination.getFullPathName() + "/");
    EXPECT_EQ (path, destination.getChildFile ("kiv 16.bin").getFullPathName());
    EXPECT_EQ (juce::File (path).loadFileAsString().toStdString(), image);
}

TEST_F (DownloadTest, FeedAndImageBehindRedirectsThatNameTheTargetFirst)
{
    using Place = Response::Place;
    feed.serveRelease ("KIV 16", "2.0.0", 0x200, "/fw/kiv16.bin", image);
    for (const auto& path : { mainPath, mirrorPath })
    {
        feed.server.setResponse ("/moved" + path, Response::ok (feedJson ("KIV 16", "2.0.0", 0x200, feed.server.url ("/fw/latest.bin"),
                                                                          md5Of (image)), "application/json"));
        feed.server.setResponse (path, Response::redirect (302, "/moved" + path, Place::first));
    }
    feed.server.setResponse ("/fw/latest.bin", Response::redirect (301, "kiv16.bin", Place::first));

    const auto path = downloadLatestRelease ("KIV 16", "firmware", destination.getFullPathName() + "/");
    EXPECT_EQ (path, destination.getChildFile ("latest.bin").getFullPathName());
    EXPECT_EQ (juce::File (path).loadFileAsString().toStdString(), image);
    EXPECT_EQ (feed.server.requestsFor ("/fw/kiv16.bin").size(), 1u);
}

namespace
{
/** The mode bits of a folder (links not followed). */
int modeOf (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

struct FolderCase
{
    const char* name;
    /** Spoils the cache folder before the download; null leaves it alone. */
    std::function<bool (const juce::File& cache, const juce::File& elsewhere)> spoil;
    bool stored;
};

void PrintTo (const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

bool linkTo (const juce::File& link, const juce::File& target)
{
    return link.getParentDirectory().createDirectory() && target.createDirectory()
           && ::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

const std::vector<FolderCase> folderCases {
    { "MadeWhenMissing", nullptr, true },
    { "UpdateFolderIsALink", [] (auto& cache, auto& elsewhere) { return linkTo (cache.getChildFile ("Tessmar/Qoro/Update"), elsewhere); }, false },
    { "TessmarFolderIsALink", [] (auto& cache, auto& elsewhere) { return linkTo (cache.getChildFile ("Tessmar"), elsewhere); }, false },
    { "OthersCanWriteTheFolder", [] (auto& cache, auto&) {
          const auto f = cache.getChildFile ("Tessmar/Qoro/Update");
          return f.createDirectory() && ::chmod (f.getFullPathName().toRawUTF8(), 0777) == 0; }, false },
    { "OthersCanWriteTheCacheFolder", [] (auto& cache, auto&) { return ::chmod (cache.getFullPathName().toRawUTF8(), 0777) == 0; }, false },
    { "AnotherUserOwnsTheFolder", [] (auto& cache, auto&) {
          const auto f = cache.getChildFile ("Tessmar/Qoro");
          return f.createDirectory() && ::chmod (f.getFullPathName().toRawUTF8(), 0700) == 0
                 && ::chown (f.getFullPathName().toRawUTF8(), 65534, 65534) == 0; }, false },
};

class DownloadFolder : public ::testing::TestWithParam<FolderCase>
{
};
} // namespace

TEST_P (DownloadFolder, ImagesGoOnlyIntoTheUsersPrivateCacheFolder)
{
    const auto& c = GetParam();
    if (std::string (c.name) == "AnotherUserOwnsTheFolder" && ::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";

    ScopedCacheFolder cache;
    FeedServer feed;
    feed.serveRelease ("KIV 16", "2.0.0", 0x200, "/fw/kiv16.bin", image);
    juce::TemporaryFile elsewhereHolder;
    const auto elsewhere = elsewhereHolder.getFile();
    if (c.spoil != nullptr)
    {
        ASSERT_TRUE (c.spoil (cache.root, elsewhere));
    }

    const auto path = downloadLatestRelease ("KIV 16", "firmware", {});

    if (c.stored)
    {
        const auto folder = cache.updateFolder();
        EXPECT_EQ (path, folder.getChildFile ("kiv16.bin").getFullPathName());
        EXPECT_EQ (juce::File (path).loadFileAsString().toStdString(), image);
        for (auto f = folder; f != cache.root; f = f.getParentDirectory())
            EXPECT_EQ (modeOf (f), 0700) << f.getFullPathName();
        EXPECT_EQ (FirmwareImageDownload::checksumOfStored (juce::File (path)), md5Of (image));
    }
    else
    {
        EXPECT_EQ (path, juce::String());
        EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0) << "nothing through a link";
        EXPECT_FALSE (cache.updateFolder().getChildFile ("kiv16.bin").exists());
    }

    if (::geteuid() == 0)
        ::chown (cache.root.getChildFile ("Tessmar/Qoro").getFullPathName().toRawUTF8(), 0, 0);
    elsewhere.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (Folders, DownloadFolder, ::testing::ValuesIn (folderCases),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST_F (DownloadTest, AFolderNamedByTheCallerMustBePrivateToo)
{
    feed.server.setResponse ("/fw/a.bin", Response::ok (image));
    const auto target = root.getChildFile ("target");
    ASSERT_TRUE (linkTo (destination, target));

    EXPECT_EQ (download ("/fw/a.bin", md5Of (image)), juce::String());
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    EXPECT_EQ (FirmwareImageDownload::checksumOfStored (destination.getChildFile ("a.bin")), juce::String());

    ASSERT_TRUE (destination.deleteFile());
    EXPECT_EQ (download ("/fw/a.bin", md5Of (image)), destination.getChildFile ("a.bin").getFullPathName());
    EXPECT_EQ (modeOf (destination), 0700);
    EXPECT_EQ (FirmwareImageDownload::checksumOfStored (destination.getChildFile ("a.bin")), md5Of (image));
}
