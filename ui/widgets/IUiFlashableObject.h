#pragma once

/** Something that blinks on the shared flash clock (UiUpdateTimer). It leaves the clock when
    it is destroyed. */
class IUiFlashableObject
{
public:
    virtual ~IUiFlashableObject();

    /** One flash: phase alternates every 500 ms, in step for every registered object. */
    virtual void flash (bool phase) = 0;
};
