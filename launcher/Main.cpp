/*
 * Makes launcher::Application the program's application class; the JUCE macro supplies main.
 */
#include "launcher/Application.h"

START_JUCE_APPLICATION (launcher::Application)
