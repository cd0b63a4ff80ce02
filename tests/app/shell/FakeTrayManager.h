#pragma once

namespace testsupport
{
/** Takes the notification-area selection of the default screen, as a desktop's tray manager
    does, for as long as it exists (under Xvfb no one else holds it). */
class FakeTrayManager
{
public:
    FakeTrayManager();
    ~FakeTrayManager();

    bool ownsSelection() const;

    FakeTrayManager (const FakeTrayManager&) = delete;
    FakeTrayManager& operator= (const FakeTrayManager&) = delete;

private:
    void* display = nullptr;
    unsigned long selection = 0, window = 0;
};
} // namespace testsupport
