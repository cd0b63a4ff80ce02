/*
 * Checks how instances sharing a name and a folder settle which of them runs: the first claim
 * becomes primary and receives, a later one learns of the other instance and sends it its
 * arguments through a Unix socket. The fixture gives each test a fresh private folder, so lock and
 * socket files never meet those of another test. Receivers run on the message thread, so a test
 * has to run the message loop before it looks at what arrived. The list a receiver fills is held
 * by reference and is declared before the channel, so that it outlives it.
 */
#include "platform/handover/HandoverChannel.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::HandoverChannel;
using testsupport::runMessageLoopUntil;

namespace
{
class HandoverChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("kiv-handover");
        ASSERT_TRUE (folder.createDirectory());
        // Set outright because the mode of a new folder depends on the umask, and a claim in a
        // folder that others can write to is refused.
        ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);
    }

    void TearDown() override { folder.deleteRecursively(); }

    HandoverChannel::Receiver recordInto (std::vector<juce::StringArray>& received)
    {
        return [&received] (const juce::StringArray& arguments) {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            received.push_back (arguments);
        };
    }

    juce::File folder;
    const juce::String name { "kiv-test-program" };
};
} // namespace

TEST_F (HandoverChannelTest, ASecondClaimHandsItsArgumentsToTheFirstUnchanged)
{
    std::vector<juce::StringArray> received;
    HandoverChannel running (name, folder);
    ASSERT_EQ (running.claim (recordInto (received)), HandoverChannel::Claim::primary);

    // An empty list is a message too and must arrive as one. The third list has an empty argument,
    // a line break and non-ASCII text, which splitting at spaces or lines would damage.
    const juce::StringArray cases[] = {
        {},
        { "-exitall" },
        { "two words", "", "it's \"quoted\"", "a;b", "$(id)", "line\nbreak", "Ünïcödé" },
    };

    for (auto& arguments : cases)
    {
        HandoverChannel second (name, folder);
        ASSERT_EQ (second.claim ({}), HandoverChannel::Claim::otherInstance);
        // This succeeds while the message loop stands still, so the arguments only wait in the
        // queue; all three lists are delivered in the loop run below.
        EXPECT_TRUE (second.handOver (arguments));
    }

    ASSERT_TRUE (runMessageLoopUntil ([&] { return received.size() == std::size (cases); }));
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (received[i], cases[i]);
}

TEST_F (HandoverChannelTest, TheLockEndsWithTheRunningInstance)
{
    {
        HandoverChannel running (name, folder);
        ASSERT_EQ (running.claim ({}), HandoverChannel::Claim::primary);
        EXPECT_TRUE (running.getSocketFile().exists());
    }

    HandoverChannel next (name, folder);
    // With the first channel destroyed there is nobody to answer. The failed attempt must not keep
    // this same object from claiming afterwards.
    EXPECT_FALSE (next.handOver ({ "nobody listens" }, 200));
    EXPECT_EQ (next.claim ({}), HandoverChannel::Claim::primary);
}

TEST_F (HandoverChannelTest, ASocketLeftByAnEndedInstanceDoesNotBlockTheNextOne)
{
    // Only asked for the socket's path; it never claims, so the lock stays free.
    HandoverChannel probe (name, folder);
    const auto socketPath = probe.getSocketFile().getFullPathName().toStdString();

    // A bound socket whose process is gone: connections to it are refused.
    {
        const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, socketPath.c_str());
        ASSERT_EQ (bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        // Closing a Unix socket does not remove its file, so the path stays behind without a
        // listener.
        close (fd);
    }

    std::vector<juce::StringArray> received;
    HandoverChannel running (name, folder);
    // bind fails on a path that already exists, so the claim has to get the leftover file out of
    // the way.
    ASSERT_EQ (running.claim (recordInto (received)), HandoverChannel::Claim::primary);

    EXPECT_TRUE (HandoverChannel (name, folder).handOver ({ "after a crash" }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return received.size() == 1; }));
    EXPECT_EQ (received[0], juce::StringArray ({ "after a crash" }));
}

TEST_F (HandoverChannelTest, MalformedMessagesAreDroppedAndTheChannelKeepsWorking)
{
    std::vector<juce::StringArray> received;
    HandoverChannel running (name, folder);
    ASSERT_EQ (running.claim (recordInto (received)), HandoverChannel::Claim::primary);

    const auto socketPath = running.getSocketFile().getFullPathName().toStdString();
    auto sendRaw = [&] (const std::vector<uint32_t>& words, const std::string& tail) {
        const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, socketPath.c_str());
        ASSERT_EQ (connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);

        // The channel may hang up before it has read everything, so a failed send is fine.
        std::string bytes (reinterpret_cast<const char*> (words.data()), words.size() * sizeof (uint32_t));
        bytes += tail;
        (void) send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // Ends the sending side only: the receiver sees that no more bytes come, while the answer
        // can still be read.
        shutdown (fd, SHUT_WR);

        char answer = 0;
        // A hang-up gives 0 and a reset -1; 1 would mean that an answer byte came.
        EXPECT_LE (recv (fd, &answer, 1, 0), 0) << "a malformed message is not acknowledged";
        close (fd);
    };

    const uint32_t magic = 0x4b495648;
    sendRaw ({ 0xdeadbeef, 1, 1 }, "x");            // not a hand-over
    sendRaw ({ magic, 0xffffffff }, "");            // too many arguments
    sendRaw ({ magic, 1, 0x7fffffff }, "abc");      // an argument longer than allowed
    // Announces 2 arguments, the first of 3 bytes; "abc" fills that one and nothing is left for
    // the second.
    sendRaw ({ magic, 2, 3 }, "abc");               // ends early
    // 0xc3 opens a two-byte character, but 0x28 is not a continuation byte.
    sendRaw ({ magic, 1, 2 }, "\xc3\x28");          // not UTF-8

    EXPECT_TRUE (HandoverChannel (name, folder).handOver ({ "still works" }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! received.empty(); }));
    // The wait above ends at the first arrival; this extra time lets a wrongly accepted message
    // show up in the count.
    testsupport::runMessageLoopFor (50);
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0], juce::StringArray ({ "still works" }));
}

TEST_F (HandoverChannelTest, AFolderOthersCanWriteToIsRefused)
{
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);
    HandoverChannel channel (name, folder);
    EXPECT_EQ (channel.claim ({}), HandoverChannel::Claim::unavailable);
    // The refusal must come before anything is created in the folder.
    EXPECT_FALSE (channel.getLockFile().exists());
}

TEST_F (HandoverChannelTest, AMissingPrivateFolderIsMadeForTheUser)
{
    auto runtime = folder.getChildFile ("runtime");
    HandoverChannel channel (name, runtime);
    ASSERT_EQ (channel.claim ({}), HandoverChannel::Claim::primary);

    struct stat info {};
    ASSERT_EQ (lstat (runtime.getFullPathName().toRawUTF8(), &info), 0);
    // The mask strips the file type bits and leaves the permissions: everything for the owner,
    // nothing for anyone else.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (HandoverChannelTest, NoHandOverReachesAReceiverThatIsGone)
{
    std::vector<juce::StringArray> received;
    {
        HandoverChannel running (name, folder);
        ASSERT_EQ (running.claim (recordInto (received)), HandoverChannel::Claim::primary);
        // Accepted by the channel, but the loop does not run before the block ends, so the
        // delivery is still queued when the channel is destroyed.
        EXPECT_TRUE (HandoverChannel (name, folder).handOver ({ "late" }));
    }

    testsupport::runMessageLoopFor (100);
    // The list itself is still alive here, so a delivery made too late would show as an entry.
    EXPECT_TRUE (received.empty());
}
