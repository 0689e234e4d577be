#ifndef REELPRESS_ENGINE_COMMAND_LINES_H
#define REELPRESS_ENGINE_COMMAND_LINES_H

#include <wx/arrstr.h>
#include <wx/string.h>

struct ClipFacts;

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
// The size option of an interlaced clip: each frame's two fields are made
// into one whole frame by a motion-adaptive deinterlacer (bwdif) before it
// is scaled, one output frame per interlaced frame, so that 50i becomes
// 25p; a scale alone would blend the two fields into each other. A
// progressive clip keeps sizeOption as it is.
wxArrayString DeinterlacedSizeOption(const wxArrayString& sizeOption, bool interlaced);

// What the clip's sound is, for its output's: whether it has any, its rate
// in Hz and its channels (0 where not known).
struct ClipSound
{
    bool present = false;
    int rate = 0;
    int channels = 0;
};
ClipSound SoundOf(const ClipFacts& facts);

// frameRate: the input's frames per second (0 when unknown); it matters
// for MPG only. ffmpeg is told to print its errors only, so that its
// standard error holds the reason of a failure and little else, and to
// report how far it is on its standard output. output may be there
// already: it is overwritten. sound: what the clip's is; an output of a
// clip not known to have sound is given no sound options.
wxArrayString ConversionArguments(const wxString& input, const wxArrayString& sizeOption,
                                  int quality, const wxString& format, double frameRate,
                                  const wxString& output, const ClipSound& sound = ClipSound());

// The arguments of a conversion with its decoder and its encoder each
// given that many threads: "-threads N" before the input for the one and
// before the output for the other. ffmpeg left alone starts as many as
// there are processors in each conversion, however many run side by side.
wxArrayString WithThreads(const wxArrayString& conversion, int threads);

#endif
