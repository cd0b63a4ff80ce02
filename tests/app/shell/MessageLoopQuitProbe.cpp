// A process whose only message runs a nested loop with nothing to do, as a modal box that
// has closed leaves it, and then asks for the quit: the program's end after the update
// flow's last box, without a window or a box to wake the loop. Ends with 0 when the loop ends.
#include "app/shell/MessageLoopQuit.h"

#include <juce_events/juce_events.h>

int main()
{
    auto* messages = juce::MessageManager::getInstance();

    juce::MessageManager::callAsync ([messages]
    {
        messages->runDispatchLoopUntil (100);
        MessageLoopQuit::request();
    });

    messages->runDispatchLoop();
    juce::MessageManager::deleteInstance();
    return 0;
}
