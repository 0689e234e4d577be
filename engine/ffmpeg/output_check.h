#ifndef REELPRESS_ENGINE_OUTPUT_CHECK_H
#define REELPRESS_ENGINE_OUTPUT_CHECK_H

#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/output_decode.h"

#include <wx/string.h>

// Before a clip is deleted its output is read back with FFmpeg's
// libraries: ffmpeg's exit status and its own report are not enough, since
// a transcoder can exit 0 having written a line of text.

// Why the output at path cannot stand for the clip it was made from, as
// the end of a line ("its output holds no picture"); empty when it can.
// The output is decoded whole: every decoder error, and a picture or a
// sound track that ends before the clip's own, keeps the clip.
// format is the output's (its extension); reportedSeconds what ffmpeg
// said it wrote, -1 when it said nothing, which counts where the
// output's pictures tell no time of their own.
wxString OutputDoubt(const wxString& path, const wxString& format, const ClipFacts& clip,
                     double reportedSeconds);

// The same in two steps, for a decode on a thread of its own: what the
// output's header shows, at once (empty: the output is to be decoded
// whole, DecodeWhole), and then what its decode shows.
wxString OutputHeaderDoubt(const wxString& path, const wxString& format, const ClipFacts& clip);
wxString DecodedDoubt(const DecodedOutput& decoded, const wxString& format, const ClipFacts& clip,
                      double reportedSeconds);

#endif
