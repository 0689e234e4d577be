#ifndef REELPRESS_ENGINE_FAILURE_REASON_H
#define REELPRESS_ENGINE_FAILURE_REASON_H

#include <wx/string.h>

#include <string>

// Why a conversion failed, for the line under the error line.

// ffmpeg's own reason, from the end of what the conversion run wrote to its
// standard error (which may begin in the middle of a line): the last error
// message it printed, less the name of the part of ffmpeg that printed it,
// passing over the summaries that only repeat that an earlier step failed.
// Text whatever the bytes, and of bounded length; empty when it printed
// nothing to go by.
wxString FailureReason(const std::string& stderrTail);

// The same, or when ffmpeg said nothing, how it ended: status is the exit
// status, or minus the signal that ended it.
wxString FfmpegFailureReason(const std::string& stderrTail, int status);

// Failures that are not ffmpeg's to report.
extern const char* const REASON_NOT_A_PLAIN_FILE;
extern const char* const REASON_EMPTY_OUTPUT;
extern const char* const REASON_NOT_STARTED;

// The line that follows CONVERSION_ERROR: the reason, indented to read as
// part of the error, ended with a line feed.
wxString ReasonLine(const wxString& reason);

#endif
