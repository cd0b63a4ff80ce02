/*
 * Looks for a named file depth first through sorted, link-free listings of each folder, and reads
 * a file's text through RegularFileReader. findFirst calls itself on the sub-folders with one
 * level less, until a match or depth 0.
 */
#include "platform/FileSearch.h"

#include <sys/stat.h>

namespace platform
{
namespace
{
/** Entries of a folder that are not symbolic links, in name order. */
juce::Array<juce::File> sortedChildren (const juce::File& folder, int whatToLookFor)
{
    auto children = folder.findChildFiles (whatToLookFor, false, "*", juce::File::FollowSymlinks::no);
    // Removing links here, files and folders alike, keeps the recursion in findFirst from leaving
    // the tree or circling.
    children.removeIf ([] (const juce::File& f) { return f.isSymbolicLink(); });

    struct ByName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFileName().compare (b.getFileName());
        }
    } byName;
    children.sort (byName);
    return children;
}
} // namespace

bool FileSearch::isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

RegularFileReader::Status FileSearch::readText (const juce::File& file, size_t maxBytes, juce::String& text)
{
    text.clear();
    std::string bytes;
    const auto status = RegularFileReader::read (file.getFullPathName().toStdString(), maxBytes, bytes);
    // The stream reads bytes in place without a copy, so bytes must outlive it.
    if (status == RegularFileReader::Status::ok)
        text = juce::MemoryInputStream (bytes.data(), bytes.size(), false).readEntireStreamAsString();
    return status;
}

juce::File FileSearch::findFirst (const juce::File& folder, const juce::String& fileName, int depth)
{
    // The starting folder may be reached through a link; links below it are not followed.
    if (! folder.isDirectory())
        return {};

    for (auto& file : sortedChildren (folder, juce::File::findFiles))
        if (file.getFileName() == fileName && isRegularFile (file))
            return file;

    if (depth <= 0)
        return {};

    // The first branch is searched to its full depth before the next, so "a/x/custom.ini" wins
    // over "b/custom.ini".
    for (auto& child : sortedChildren (folder, juce::File::findDirectories))
        if (auto found = findFirst (child, fileName, depth - 1); found != juce::File())
            return found;

    return {};
}
} // namespace platform
