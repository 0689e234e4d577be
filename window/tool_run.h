#ifndef REELPRESS_WINDOW_TOOL_RUN_H
#define REELPRESS_WINDOW_TOOL_RUN_H

#include <wx/arrstr.h>
#include <wx/string.h>

struct ToolRun
{
    bool started;   // false: the program could not be started at all
    int status;     // exit status; minus the signal that ended it; -1 when not started
};

// Runs program with args as ChildProcess does and waits for it to end,
// with the windows painted, the busy cursor shown and no input taken.
ToolRun RunTool(const wxString& program, const wxArrayString& args);

#endif
