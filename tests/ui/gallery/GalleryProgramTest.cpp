// The gallery program's command line: its three options with their values make a run; --help,
// an unknown option or word and an option without its value print the usage and draw nothing.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
// The result of one run of the program; exitCode stays -1 when it did not start or did not end in
// time.
struct Run
{
    bool started = false;
    int exitCode = -1;
    juce::String output; // stdout and stderr
};

Run runGallery (const juce::StringArray& arguments)
{
    juce::StringArray command { KIV_GALLERY_PROGRAM };
    command.addArray (arguments);
    juce::ChildProcess process;
    Run run;
    run.started = process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    if (! run.started)
        return run;
    // Reads until the program closes its output. Waiting for the exit first could stall both
    // sides, as a program blocks once its pipe is full.
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (60000))
        run.exitCode = (int) process.getExitCode();
    return run;
}

/** A fresh, empty folder for the pictures, gone with the test. */
struct OutFolder
{
    OutFolder() { folder.createDirectory(); }
    ~OutFolder() { folder.deleteRecursively(); }

    // Counts direct children, folders included, so even an empty look folder would show.
    int numFiles() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }
    juce::String path() const { return folder.getFullPathName(); }

    // createTempFile only picks an unused name; the constructor then makes a folder there.
    const juce::File folder { juce::File::createTempFile ("kiv-gallery-out") };
};
} // namespace

// Parsing ends at the first fault, and a word that begins with -- is not taken as a value: "--page
// --look plain" complains about --page and never gets to --look.
TEST (GalleryProgram, AnythingButItsOptionsPrintsTheUsageAndDrawsNothing)
{
    const OutFolder out;
    const auto o = out.path();
    const struct
    {
        const char* name;
        juce::StringArray arguments;
        const char* complaint; // empty for --help
    } cases[] {
        { "help", { "--out", o, "--help" }, "" },
        { "help before the other options", { "--help", "--out", o, "--look", "plain" }, "" },
        { "unknown option", { "--out", o, "--verbose" }, "unknown argument --verbose" },
        { "a bare word", { "--out", o, "widgets/labels" }, "unknown argument widgets/labels" },
        { "out without its folder", { "--page", "widgets/labels", "--out" }, "--out needs a value" },
        { "look without its names", { "--out", o, "--look" }, "--look needs a value" },
        { "page followed by another option", { "--out", o, "--page", "--look", "plain" }, "--page needs a value" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto run = runGallery (c.arguments);
        ASSERT_TRUE (run.started);
        EXPECT_NE (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains ("usage: ui_gallery")) << run.output;
        for (auto* option : { "--out folder", "--look names", "--page prefix", "--help" })
            EXPECT_TRUE (run.output.contains (option)) << option;
        if (*c.complaint != 0)
            EXPECT_TRUE (run.output.contains (c.complaint)) << run.output;
        // This also covers the case that names no folder, where pictures would go to the default
        // folder and not to out.
        EXPECT_FALSE (run.output.contains ("pictures written")) << run.output;
        // The cases share one folder, so a file left by one of them fails the later ones too.
        EXPECT_EQ (out.numFiles(), 0);
    }
}

// One look and a prefix that a single page matches give one picture; a second page whose name
// begins with widgets/labels would change the counts here.
TEST (GalleryProgram, ItsOptionsChooseTheLookAndThePages)
{
    const OutFolder out;
    const auto run = runGallery ({ "--out", out.path(), "--look", "plain", "--page", "widgets/labels" });
    ASSERT_TRUE (run.started);
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("1 pictures written, 0 failed")) << run.output;
    // The slash in the page's name becomes a subfolder of the look's folder.
    EXPECT_TRUE (out.folder.getChildFile ("plain/widgets/labels.png").existsAsFile());
    // The search is recursive, so a picture under another look would be counted as well.
    EXPECT_EQ (out.folder.findChildFiles (juce::File::findFiles, true).size(), 1);
}
