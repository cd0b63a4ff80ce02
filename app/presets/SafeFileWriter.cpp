#include "app/presets/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The temporary names: the prefix, then the prefix followed by 2, 3, ...
juce::String temporaryPrefix (const juce::File& target)
{
    return "." + target.getFileName() + ".tmp";
}

// Names tried before a write gives up: a folder that holds this many is not ours to clear.
constexpr int maxTemporaryNames = 1000;
} // namespace

void SafeFileWriter::removeStaleTemporaries (const juce::File& target)
{
    const auto prefix = temporaryPrefix (target).toStdString();
    const auto folder = target.getParentDirectory().getFullPathName().toStdString();

    auto* dir = ::opendir (folder.c_str());
    if (dir == nullptr)
        return;

    while (auto* entry = ::readdir (dir))
    {
        const std::string name (entry->d_name);
        if (name.compare (0, prefix.size(), prefix) != 0
            || name.find_first_not_of ("0123456789", prefix.size()) != std::string::npos)
            continue;

        // Only what this writer leaves: a regular file, never a link or a folder.
        struct stat info {};
        const auto path = folder + "/" + name;
        if (::lstat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode))
            ::unlink (path.c_str());
    }
    ::closedir (dir);
}

juce::File SafeFileWriter::writeTemporary (const juce::File& target, const juce::String& text)
{
    const auto folder = target.getParentDirectory();
    if (! folder.createDirectory())
        return {};

    // The exclusive open decides which name is free: any entry, a dangling link included, is
    // taken, passed over and left alone.
    juce::File temporary;
    int fd = -1;
    for (int n = 1; fd < 0; ++n)
    {
        if (n > maxTemporaryNames)
            return {};

        temporary = folder.getChildFile (temporaryPrefix (target) + (n > 1 ? juce::String (n) : juce::String()));
        fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return {};
    }

    const auto bytes = text.toUTF8();
    const auto size = bytes.sizeInBytes() - 1;

    bool ok = true;
    for (size_t done = 0; ok && done < size;)
    {
        const auto n = ::write (fd, bytes.getAddress() + done, size - done);
        ok = n > 0;
        done += ok ? (size_t) n : 0;
    }

    ok = ::fsync (fd) == 0 && ok;
    ok = ::close (fd) == 0 && ok;

    if (! ok)
    {
        temporary.deleteFile();
        return {};
    }
    return temporary;
}

bool SafeFileWriter::replace (const juce::File& target, const juce::String& text)
{
    const auto temporary = writeTemporary (target, text);
    if (temporary == juce::File())
        return false;

    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return false;
    }
    removeStaleTemporaries (target);
    return true;
}

bool SafeFileWriter::createNew (const juce::File& target, const juce::String& text)
{
    const auto temporary = writeTemporary (target, text);
    if (temporary == juce::File())
        return false;

    const auto ok = moveWithoutReplacing (temporary, target);
    if (! ok)
        temporary.deleteFile();
    else
        removeStaleTemporaries (target);
    return ok;
}

bool SafeFileWriter::moveWithoutReplacing (const juce::File& source, const juce::File& target)
{
    // A hard link fails when the target exists, so nothing is ever replaced.
    if (::link (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return false;

    if (::unlink (source.getFullPathName().toRawUTF8()) != 0)
    {
        ::unlink (target.getFullPathName().toRawUTF8());
        return false;
    }
    return true;
}
