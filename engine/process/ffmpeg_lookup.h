#ifndef REELPRESS_ENGINE_FFMPEG_LOOKUP_H
#define REELPRESS_ENGINE_FFMPEG_LOOKUP_H

#include "engine/process/child_process.h"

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

#endif
