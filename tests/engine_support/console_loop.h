#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_CONSOLE_LOOP_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_CONSOLE_LOOP_H

#include <functional>

// The event loop of the engine's test program (a console application),
// run as the program's own runs: the ends of children the engine watches,
// its timers and what it handed to CallAfter are dealt with meanwhile.
// Not for the window's tests, whose loop is GTK's.

// Runs the loop until done() holds, or timeoutMs have passed; whether
// done() held. done() is looked at between events.
bool RunConsoleLoopUntil(const std::function<bool()>& done, int timeoutMs = 60000);

// Runs the loop for ms milliseconds, as a modal dialog of the window
// would while it is open.
void RunConsoleLoopFor(int ms);

#endif
