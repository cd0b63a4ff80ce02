#pragma once

#include <string>

namespace platform
{
/** Where the running program's file lies. Taken from the kernel, not from argv[0], which
    is a bare name when the program was found through PATH. */
class ExecutableLocation
{
public:
    /** The program's full path, empty when it cannot be told. */
    static std::string file();

    /** The folder holding the program, with a trailing slash; empty when it cannot be told. */
    static std::string folder();
};
} // namespace platform
