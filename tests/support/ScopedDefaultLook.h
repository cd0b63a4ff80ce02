#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace testsupport
{
/** Owns a look and makes it the default for its lifetime; the default goes back to none
    before the look is deleted (the framework asserts otherwise). Declare it before the
    components that use it. */
template <class Look>
class ScopedDefaultLook
{
public:
    template <class... Args>
    explicit ScopedDefaultLook (Args&&... args) : look (std::make_unique<Look> (std::forward<Args> (args)...))
    {
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    }

    ~ScopedDefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    Look& operator*() const noexcept { return *look; }
    Look* operator->() const noexcept { return look.get(); }
    Look* get() const noexcept { return look.get(); }

private:
    std::unique_ptr<Look> look;
    JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLook)
};
} // namespace testsupport
