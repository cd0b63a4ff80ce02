#pragma once

#include "device/UacXUBase.h"

namespace UacLib
{
/** The mono-mix controller units (code 2); no operations in use. */
class UacXUTessmarMonoMixController : public UacXUBase
{
public:
    static constexpr int extensionCode = 2;
    int getExtensionCode() const override { return extensionCode; }
};
} // namespace UacLib
