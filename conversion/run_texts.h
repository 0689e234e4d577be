#ifndef REELPRESS_CONVERSION_RUN_TEXTS_H
#define REELPRESS_CONVERSION_RUN_TEXTS_H

#include <wx/string.h>

#include <string>

// The outcome of a conversion that was under way when the run was stopped.
extern const char* const CONVERSION_STOPPED;

// Reasons for a failed conversion that are not ffmpeg's own.
extern const char* const NOT_A_PLAIN_FILE;
extern const char* const EMPTY_OUTPUT;
extern const char* const FFMPEG_NOT_STARTED;
extern const char* const OUTPUT_NOT_WRITABLE;
extern const char* const OUTPUT_NAME_TAKEN;

// ffmpeg's own reason for a failure, from the end of its standard error.
wxString FailureReason(const std::string& errorTail);

// The line after the error line that gives the reason; empty for none.
wxString FailureReasonLine(const wxString& reason);

#endif
