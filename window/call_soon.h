#ifndef REELPRESS_WINDOW_CALL_SOON_H
#define REELPRESS_WINDOW_CALL_SOON_H

#include <functional>

// Calls then from the event loop at its next turn, as CallAfter does, but
// by a timer: CallAfter waits for wx's idle time, which comes only after
// the toolkit's own idle work, and laying out a log of 100,000 lines is
// seconds of that.
void CallSoon(std::function<void()> then);

#endif
