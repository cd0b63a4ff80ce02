#pragma once

/** The firmware source chooser's bodies report Next and Cancel through this. */
class UpdateSourceListener
{
public:
    virtual ~UpdateSourceListener() = default;

    virtual void nextClicked() = 0;
    virtual void cancelClicked() = 0;
};
