/*
 * Turns a launch into a request that either the installed answerer or the system dialogue answers.
 * Both get the same reply function, so dropping an empty answer, delaying the call and checking
 * the owner work alike for each.
 */
#include "ui/panels/PresetFileChooser.h"

namespace
{
PresetFileChooser::Answerer& installedAnswerer()
{
    static PresetFileChooser::Answerer answerer;
    return answerer;
}
} // namespace

// An answer still queued finds the flag false or expired and is dropped.
PresetFileChooser::~PresetFileChooser()
{
    *alive = false;
}

void PresetFileChooser::launch (Mode mode, std::function<void (const juce::File&)> chosen)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    const Request request { mode, mode == Mode::open ? openTitle : saveTitle,
                            mode == Mode::open ? Flags::openMode | Flags::canSelectFiles
                                               : Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting };

    // The answer goes out on a later message: the dialogue has finished with itself by then, and
    // the owner may be gone.
    std::weak_ptr<bool> owner = alive;
    auto reply = [owner, chosen = std::move (chosen)] (const juce::File& file)
    {
        if (file == juce::File())
            return;
        juce::MessageManager::callAsync ([owner, chosen, file]
                                         {
                                             if (auto living = owner.lock(); living != nullptr && *living)
                                                 chosen (file);
                                         });
    };

    // A copy, so the answerer may be replaced while it runs.
    if (auto answerer = installedAnswerer())
    {
        answerer (request, std::move (reply));
        return;
    }

    // Kept in a member because launchAsync() returns at once and the chooser must outlive the
    // call. Another launch replaces it.
    dialogue = std::make_unique<juce::FileChooser> (request.title, juce::File(), juce::String());
    dialogue->launchAsync (request.flags, [reply] (const juce::FileChooser& fc) { reply (fc.getResult()); });
}

PresetFileChooser::Answerer PresetFileChooser::setAnswerer (Answerer answerer)
{
    return std::exchange (installedAnswerer(), std::move (answerer));
}
