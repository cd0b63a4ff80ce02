#pragma once

namespace Product
{
/** Puts a device object's models into the model's factory-fresh state, through the models'
    setters. Made by a product factory for one use. */
class Defaults
{
public:
    virtual ~Defaults() = default;

    /** Models the device object lacks are skipped. */
    virtual void apply() = 0;
};
} // namespace Product
