#pragma once

/** Whatever can show the pages that load and save presets: the window contents, the preset
    page host and the compact model's control panel. The window manager finds it by a
    dynamic cast of a window's content. */
class PresetManagmentInterface
{
public:
    virtual ~PresetManagmentInterface() = default;

    virtual void showLoadPresetPage() = 0;
    virtual void showSavePresetPage() = 0;
};
