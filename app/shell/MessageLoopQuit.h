#pragma once

/** Ends the framework's message loop, whatever loop the request comes from.

    On Linux the framework's quit message is taken by whichever loop runs next. When that is
    a nested loop (a modal box), or when the quit follows a nested loop inside the same
    message, the outer loop's pass reports that it did nothing, and the outer loop goes back
    to sleep without looking at the quit flag; as nothing can be posted after a quit, nothing
    wakes it again. So a descriptor that stays readable from the quit on is added to the
    loop: every later pass then does something and the loop sees the flag. Message thread. */
class MessageLoopQuit
{
public:
    static void request();
};
