#pragma once

/** The firmware update dialogue's bodies report their buttons through this. */
class FirmwareUpdateComponentListener
{
public:
    virtual ~FirmwareUpdateComponentListener() = default;

    /** Cancel or OK. */
    virtual void closeClicked() = 0;
    /** Update. */
    virtual void updateClicked() = 0;
};
