#ifndef REELPRESS_ENGINE_COMMAND_LINES_H
#define REELPRESS_ENGINE_COMMAND_LINES_H

#include <wx/arrstr.h>
#include <wx/string.h>

// The arguments of the two ffmpeg runs of a conversion, each path one
// argument whatever it holds.

// Empty for "1:1" (choice 0) and for no choice; for choices 1 to 3 a scale
// filter that divides the clip's own frame by 2, 4 or 8, truncating, then
// rounds down to even numbers (never below 2). ffmpeg works the size out
// for each clip as it decodes it, after turning a clip filmed upright.
wxArrayString SizeOption(int sizeChoice);

// Which of the clip's streams go into an output of format: its picture
// and every sound track where the format carries several, only the first
// where it carries one. Whatever the clip lacks is left out quietly.
wxArrayString StreamMapping(const wxString& format);

// frameRate: the input's frames per second (0 when unknown); it matters
// for MPG only. ffmpeg is told to print its errors only, so that its
// standard error holds the reason of a failure and little else, and to
// report how far it is on its standard output. output may be there
// already: it is overwritten.
wxArrayString ConversionArguments(const wxString& input, const wxArrayString& sizeOption,
                                  int quality, const wxString& format, double frameRate,
                                  const wxString& output);

#endif
