#ifndef REELPRESS_APP_FFMPEG_TOOL_H
#define REELPRESS_APP_FFMPEG_TOOL_H

#include <wx/arrstr.h>
#include <wx/string.h>

// The transcoder the program drives, as it is started: "ffmpeg".
extern const char* const FFMPEG_COMMAND;

// The ffmpeg to run: one in programDir wins over the one found on
// searchPath (a PATH-style list). With neither, the bare command name, so
// that the system still gets its say when the program is started.
wxString LocateFfmpeg(const wxString& programDir, const wxString& searchPath);

// The same for this running program: its own folder, then $PATH.
wxString LocateFfmpeg();

struct ToolRun
{
    bool started;   // false: the program could not be started at all
    int status;     // exit status; minus the signal that ended it; -1 when not started
};

// Runs program with args, each one argument of the child whatever it holds:
// no shell is involved. Waits for the child to end while the windows stay
// painted and take no input. The child's output is dropped, and its
// standard input is at end of file, so a question it asks gets no answer
// instead of waiting for ever.
ToolRun RunTool(const wxString& program, const wxArrayString& args);

#endif
