#pragma once

/** What the firmware update dialogue asks of its body (classic or modern). */
class FirmwareUpdateInterface
{
public:
    virtual ~FirmwareUpdateInterface() = default;

    /** Enables or disables the update button. */
    virtual void setPrimaryButtonEnabled (bool enabled) = 0;
    /** Enables or disables the cancel button. */
    virtual void setSecondaryButtonEnabled (bool enabled) = 0;
    /** OK shown in place of update, bar text "FAILED". */
    virtual void showFailed() = 0;
    /** Bar text "INITIALISING", update and cancel disabled. */
    virtual void showInitialising() = 0;
    /** 0..1; above 0 the bar shows its progress instead of a text. */
    virtual void setProgress (double progress) = 0;
    /** OK shown in place of update, bar text "COMPLETE". */
    virtual void showComplete() = 0;
};
