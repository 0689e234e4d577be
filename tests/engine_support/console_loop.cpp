/*
 * Drives a wxWidgets event loop until a condition holds or time runs out, polling from a 10 ms
 * timer.
 */
#include "engine_support/console_loop.h"

#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

bool RunConsoleLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    if ( done() )
        return true;
    wxEventLoop loop;
    wxStopWatch clock;
    bool held = false;
    // The loop sleeps until something happens; the timer wakes it to look.
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Asked before the clock is, so a condition that holds at the last look still counts.
        held = done();
        if ( held || clock.Time() > timeoutMs )
            loop.ScheduleExit();
    });
    check.Start(10);
    loop.Run();
    return held;
}

void RunConsoleLoopFor(int ms)
{
    wxStopWatch clock;
    RunConsoleLoopUntil([&] { return clock.Time() >= ms; }, ms + 1000);
}
