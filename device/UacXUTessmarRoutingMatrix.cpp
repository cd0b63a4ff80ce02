/*
 * Sets an output's source with a one-byte write, the output being the channel.
 */
#include "device/UacXUTessmarRoutingMatrix.h"

namespace UacLib
{
int UacXUTessmarRoutingMatrix::setRoute (const UacExtensionUnit* unit, int output, int value) const
{
    return target (unit).setByteControl (routeControl, output, value);
}
} // namespace UacLib
