#pragma once

#include "device/UacXUBase.h"

namespace UacLib
{
/** The system-control units (code 0); no operations in use. */
class UacXUTessmarSystemControl : public UacXUBase
{
public:
    static constexpr int extensionCode = 0;
    int getExtensionCode() const override { return extensionCode; }
};
} // namespace UacLib
