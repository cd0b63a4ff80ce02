// kiv-sim: plugs simulated interfaces in and out; see KivSimTool.

#include "sim/KivSimTool.h"

#include <iostream>

int main (int argc, char** argv)
{
    kivsim::KivSimTool tool (std::cout, std::cerr);
    return tool.run (std::vector<std::string> (argv + 1, argv + argc));
}
