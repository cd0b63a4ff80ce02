#pragma once

/** A model's hardware function keys and which monitor-controller functions they may take.
    Function ids: 0 mono, 3 polarity, 4 cut, 5 dim, 7 talkback, 12 monitor output,
    17 headphone source, 21 source, -1 no function. */
class ProductFunctionKeysDefinition
{
public:
    virtual ~ProductFunctionKeysDefinition() = default;

    /** Whether the system page offers a function-key chooser. */
    virtual bool hasFunctionKeyOption() const = 0;
    virtual int getNumKeys() const = 0;
    virtual int getDefaultFunction (int key) const = 0;
    virtual bool isFunctionAvailable (int function) const = 0;
};
