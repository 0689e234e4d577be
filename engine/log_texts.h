#ifndef REELPRESS_ENGINE_LOG_TEXTS_H
#define REELPRESS_ENGINE_LOG_TEXTS_H

#include <wx/string.h>

// The outcome of a conversion that was under way when the run was stopped.
extern const char* const CONVERSION_STOPPED;

// Reasons for a failed conversion that come from the run, not from ffmpeg.
extern const char* const REASON_OUTPUT_NOT_WRITABLE;
extern const char* const REASON_OUTPUT_NAME_TAKEN;

extern const char* const REASON_NAME_TOO_LONG;

// A file name as the log shows it: a line feed, a carriage return, a tab or
// another control character in the name is written as an escape ("\n"),
// so that no name can break a log line or make up one of its own.
wxString LoggedName(const wxString& name);

#endif
