#ifndef REELPRESS_CONVERSION_COMMAND_LINES_H
#define REELPRESS_CONVERSION_COMMAND_LINES_H

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/string.h>

// The arguments of the two ffmpeg runs of a conversion, each path one
// argument whatever it holds.

// Grabs one frame of input as a JPEG image at imagePath.
wxArrayString ProbeArguments(const wxString& input, const wxString& imagePath);

// Empty for "1:1" (choice 0) and for no choice; "-s", "WxH" with the frame
// divided by 2, 4 or 8 for choices 1 to 3, truncating, then rounded down to
// even numbers, width first.
wxArrayString SizeOption(int sizeChoice, int frameWidth, int frameHeight);

// frameRate: the input's frames per second, as ProbedFrameRate reads it
// (0 when unknown); it matters for MPG only. ffmpeg is told to print its
// errors only, so that its standard error holds the reason of a failure
// and little else. output may be there already: it is overwritten.
wxArrayString ConversionArguments(const wxString& input, const wxArrayString& sizeOption,
                                  int quality, const wxString& format, double frameRate,
                                  const wxString& output);

// The start of a conversion's log line; the outcome completes it.
wxString ConversionAnnouncement(const wxString& input, const wxString& outputName,
                                int quality);

// The end of a successful conversion's log line: sizes in whole kilobytes
// and their ratio.
wxString SizeReport(wxFileOffset inputBytes, wxFileOffset outputBytes);

extern const char* const CONVERSION_ERROR;

#endif
