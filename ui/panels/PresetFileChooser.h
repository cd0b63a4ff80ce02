#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The system file dialogue of the preset pages ("Load Settings" to open a file, "Save
    Settings" to save one, warning before an existing file is replaced). The chosen file
    reaches the caller on a later message, and only while the owner of this chooser exists.
    Tests put their own answer in place of the dialogue. */
class PresetFileChooser
{
public:
    enum class Mode
    {
        open,
        save
    };

    struct Request
    {
        Mode mode;
        juce::String title;
        int flags;
    };

    /** Gets a request and hands its answer (an empty file: none chosen) to the reply. */
    using Answerer = std::function<void (const Request&, std::function<void (const juce::File&)> reply)>;

    static constexpr const char* openTitle = "Load Settings";
    static constexpr const char* saveTitle = "Save Settings";

    PresetFileChooser() = default;
    ~PresetFileChooser();

    /** Opens the dialogue; chosen is called with a file that was chosen, never with none. */
    void launch (Mode mode, std::function<void (const juce::File&)> chosen);

    /** Replaces the dialogue (null restores it); returns the previous answerer. */
    static Answerer setAnswerer (Answerer answerer);

    class ScopedAnswerer
    {
    public:
        explicit ScopedAnswerer (Answerer answerer) : previous (setAnswerer (std::move (answerer))) {}
        ~ScopedAnswerer() { setAnswerer (std::move (previous)); }

    private:
        Answerer previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedAnswerer)
    };

private:
    std::unique_ptr<juce::FileChooser> dialogue;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (PresetFileChooser)
};
