#include "app/frame.h"

#include <wx/evtloop.h>
#include <wx/timer.h>

int MyFrame::ConvertFile(wxString path)
{
    if ( m_run )
        return 0;

    // One file is a run of its own: the same naming, question, reading,
    // command line and report, without the deletion and the counts.
    m_lastRunConverted = 0;
    wxGUIEventLoop loop;
    m_convertLoop = &loop;
    StartRun({ path }, false, false, {});
    // Should a dialog's loop have taken the end of the run, this one still
    // notices it.
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if ( !m_run && loop.IsRunning() )
            loop.ScheduleExit();
    });
    check.Start(50);
    while ( m_run )
        loop.Run();
    m_convertLoop = nullptr;
    return m_lastRunConverted > 0 ? 1 : 0;
}
