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

// Whether what ffmpeg wrote to its standard error says that the volume it
// wrote to is full.
bool SaysDiskFull(const std::string& stderrTail);

#endif
