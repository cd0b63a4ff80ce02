#pragma once

/** Hears a window content's group visibility change. */
class WindowContentListener
{
public:
    virtual ~WindowContentListener() = default;

    /** After every change of the visibility of the input groups (0 to 2, and the classic
        content's 3), whether or not the value changed. */
    virtual void groupVisibilityChanged() = 0;
};
