// ui_gallery: draws every registered page in every registered look to
// <out>/<look>/<page>.png. Options: --out folder, --look name (or names separated by commas),
// --page name prefix; --help, or anything else, prints the usage and draws nothing.

#include "tests/ui/gallery/Gallery.h"
#include "ui/look/FontCaches.h"
#include "ui/widgets/MeterTimer.h"

#include <X11/Xlib.h>

#include <iostream>

namespace
{
// As in the test main: the framework installs its X error handlers only in a standalone
// application, and Xlib's default one ends the process at the first harmless error (such as
// another process's window vanishing while a window list is walked on the shared display).
int ignoreXError (Display*, XErrorEvent*) { return 0; }

const char* const usage = "usage: ui_gallery [--out folder] [--look name[,name...]] [--page prefix]\n"
                          "Draws every registered page in every registered look to <folder>/<look>/<page>.png.\n"
                          "  --out folder   where the pictures go (default " KIV_GALLERY_DIR ")\n"
                          "  --look names   only these looks, separated by commas\n"
                          "  --page prefix  only the pages whose names begin with prefix\n"
                          "  --help         this text\n";

struct Options
{
    juce::String out { KIV_GALLERY_DIR };
    juce::StringArray looks;
    juce::String pagePrefix;
};

/** The options of the command line; false (with the reason, empty for --help) when it is not
    a run: an unknown option or argument, or an option without its value. */
bool parse (const juce::StringArray& args, Options& options, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& name = args[i];
        if (name == "--help")
            return false;
        if (name != "--out" && name != "--look" && name != "--page")
        {
            error = "unknown argument " + name;
            return false;
        }
        if (i + 1 >= args.size() || args[i + 1].startsWith ("--"))
        {
            error = name + " needs a value";
            return false;
        }

        const auto& value = args[++i];
        if (name == "--out")
            options.out = value;
        else if (name == "--look")
            options.looks = juce::StringArray::fromTokens (value, ",", "");
        else
            options.pagePrefix = value;
    }
    return true;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    Options options;
    juce::String error;
    if (! parse (args, options, error))
    {
        // Not a run: nothing is drawn or written.
        if (error.isEmpty())
            std::cout << usage;
        else
            std::cerr << "ui_gallery: " << error << "\n" << usage;
        return 2;
    }

    const juce::File outFolder (juce::File::getCurrentWorkingDirectory().getChildFile (options.out));
    const auto& lookFilter = options.looks;
    const auto& pageFilter = options.pagePrefix;

    XSetErrorHandler (ignoreXError);

    int written = 0, failed = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        MeterTimer::getInstance()->setActive (false); // pages move their meters by hand

        for (auto& look : gallery::looks())
        {
            if (! lookFilter.isEmpty() && ! lookFilter.contains (look.name))
                continue;

            auto lookAndFeel = look.make();
            juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
            FontCaches::clear(); // fonts resolve through the default look; the last look's are stale

            for (auto& page : gallery::pages())
            {
                if (! page.name.startsWith (pageFilter))
                    continue;

                gallery::Context context { look.name, *lookAndFeel };
                auto component = page.make (context);
                if (component == nullptr)
                {
                    std::cerr << "page " << page.name << " made nothing in " << look.name << "\n";
                    ++failed;
                    continue;
                }
                if (component->getBounds().isEmpty())
                    component->setSize (400, 300);
                context.settleNow();

                const auto image = gallery::snapshot (*component);
                const auto file = outFolder.getChildFile (look.name).getChildFile (page.name + ".png");
                if (writePng (image, file))
                {
                    std::cout << file.getFullPathName() << "\n";
                    ++written;
                }
                else
                {
                    std::cerr << "cannot write " << file.getFullPathName() << "\n";
                    ++failed;
                }
            }

            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }
    }

    std::cout << written << " pictures written, " << failed << " failed\n";
    return written > 0 && failed == 0 ? 0 : 1;
}
