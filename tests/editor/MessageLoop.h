#pragma once

/** Delivers the message thread's pending and arriving messages (asynchronous slider
    notifications, timer callbacks) for the given time. Tests run on the message thread. */
void runMessageLoop (int milliseconds);
