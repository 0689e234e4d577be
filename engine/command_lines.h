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

// frameRate: the input's frames per second (0 when unknown); it matters
// for MPG only. ffmpeg is told to print its errors only, so that its
// standard error holds the reason of a failure and little else, and to
// report how far it is on its standard output. output may be there
// already: it is overwritten.
wxArrayString ConversionArguments(const wxString& input, const wxArrayString& sizeOption,
                                  int quality, const wxString& format, double frameRate,
                                  const wxString& output);

// The arguments of a conversion with its decoder and its encoder each
// given that many threads: "-threads N" before the input for the one and
// before the output for the other. ffmpeg left alone starts as many as
// there are processors in each conversion, however many run side by side.
wxArrayString WithThreads(const wxArrayString& conversion, int threads);

#endif
