#ifndef REELPRESS_WINDOW_QUIT_SIGNALS_H
#define REELPRESS_WINDOW_QUIT_SIGNALS_H

#include <functional>

// Calls onSignal from the event loop, whichever loop runs (a dialog's too),
// when SIGTERM, SIGINT or SIGHUP arrive: the desktop's log-out, a Ctrl+C at
// the terminal, a closed terminal.
void CatchQuitSignals(std::function<void()> onSignal);

#endif
