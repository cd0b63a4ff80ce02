// Reading files that anyone can put in place: only regular files are opened, never blocking.

#include "platform/FileSearch.h"
#include "platform/RegularFileReader.h"
#include "tests/support/BlockingFifo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>

using platform::RegularFileReader;
using Status = RegularFileReader::Status;

// Each case creates one kind of path and reads it twice, as raw bytes and through
// FileSearch::readText, expecting the same status from both.
TEST (RegularFileReader, OpensOnlyRegularFilesAndNeverBlocks)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto dir = folder.getFile();
    // Set by the FIFO case and kept until the end, because the link case after it points to the
    // same FIFO. The order of the cases matters: the links need a.txt and fifo.xml from earlier
    // ones.
    std::unique_ptr<testsupport::BlockingFifo> fifo;
    int socketFd = -1;

    const struct
    {
        const char* name;
        std::function<juce::File()> make;
        Status expected;
        // What readText must return. The first file has 8 bytes, three of them the byte-order
        // mark, and reads as the five letters.
        const char* text;
    } cases[] = {
        { "a regular file", [&] { auto f = dir.getChildFile ("a.txt"); f.replaceWithData ("\xef\xbb\xbfhello", 8); return f; }, Status::ok, "hello" },
        { "an empty file", [&] { auto f = dir.getChildFile ("empty"); f.create(); return f; }, Status::ok, "" },
        { "a link to a regular file",
          [&] { auto l = dir.getChildFile ("link.txt"); dir.getChildFile ("a.txt").createSymbolicLink (l, true); return l; }, Status::ok, "hello" },
        { "a missing file", [&] { return dir.getChildFile ("missing"); }, Status::missing, "" },
        { "a dangling link", [&] { auto l = dir.getChildFile ("dangling"); dir.getChildFile ("gone").createSymbolicLink (l, true); return l; }, Status::missing, "" },
        { "a folder", [&] { auto d = dir.getChildFile ("folder.xml"); d.createDirectory(); return d; }, Status::notRegular, "" },
        { "a FIFO",
          [&] { auto f = dir.getChildFile ("fifo.xml"); fifo = std::make_unique<testsupport::BlockingFifo> (f.getFullPathName().toStdString()); return f; },
          Status::notRegular, "" },
        { "a link to a FIFO", [&] { auto l = dir.getChildFile ("fifolink.xml"); dir.getChildFile ("fifo.xml").createSymbolicLink (l, true); return l; },
          Status::notRegular, "" },
        { "a socket",
          [&] {
              auto f = dir.getChildFile ("sock");
              socketFd = ::socket (AF_UNIX, SOCK_STREAM, 0);
              sockaddr_un address {};
              address.sun_family = AF_UNIX;
              // The structure starts zeroed and the copy stops one byte short of the array, so the
              // path stays terminated even if it is cut.
              std::strncpy (address.sun_path, f.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
              ::bind (socketFd, reinterpret_cast<sockaddr*> (&address), sizeof (address));
              return f;
          },
          Status::notRegular, "" },
        { "a character device", [&] { return juce::File ("/dev/zero"); }, Status::notRegular, "" },
        { "a file over the limit", [&] { auto f = dir.getChildFile ("big"); f.replaceWithText (juce::String::repeatedString ("x", 101)); return f; },
          Status::tooLarge, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = c.make();

        // Both outputs start with old content, so a failure that leaves them untouched is caught:
        // an error has to clear them.
        std::string bytes = "left over";
        // The limit is 100 bytes, and the oversized file has 101, the smallest excess.
        EXPECT_EQ (RegularFileReader::read (file.getFullPathName().toStdString(), 100, bytes), c.expected);
        if (c.expected != Status::ok)
            EXPECT_TRUE (bytes.empty());

        juce::String text = "left over";
        EXPECT_EQ (platform::FileSearch::readText (file, 100, text), c.expected);
        EXPECT_EQ (text, juce::String (c.text)) << "a byte-order mark is read as the framework reads it";
    }

    // Makes sure that the FIFO case ran before its helper is asked whether it was opened.
    ASSERT_NE (fifo, nullptr);
    EXPECT_EQ (fifo->openedBy(), 0);
    if (socketFd >= 0)
        ::close (socketFd);
}
