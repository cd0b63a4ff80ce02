#include "app/ConsoleApplication.h"

// Nothing may run before the framework's entry point: the registration page's browser starts
// this program again with "--juce-gtkwebkitfork-child", which the framework handles there.
START_JUCE_APPLICATION (tessmar::ConsoleApplication)
