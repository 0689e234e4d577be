#include "window/tool_run.h"

#include "engine/process/child_process.h"

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

ToolRun RunTool(const wxString& program, const wxArrayString& args)
{
    ChildProcess child;
    bool ended = false;
    wxGUIEventLoop loop;
    if ( !child.Start(program, args, [&] {
             ended = true;
             if ( loop.IsRunning() )
                 loop.Exit();
         }) )
        return ToolRun{ false, -1 };

    {
        // As the toolkit's own synchronous run does it: the windows stay
        // painted, show the busy cursor and take no input until it ends.
        wxBusyCursor busy;
        wxWindowDisabler noInput;
        // Should a dialog's loop have swallowed the end, this one still
        // notices it.
        wxTimer check;
        check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if ( ended && loop.IsRunning() )
                loop.Exit();
        });
        check.Start(50);
        while ( !ended )
            loop.Run();
    }
    return ToolRun{ true, child.Status() };
}
