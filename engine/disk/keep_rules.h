#ifndef REELPRESS_ENGINE_KEEP_RULES_H
#define REELPRESS_ENGINE_KEEP_RULES_H

#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/output_decode.h"

#include <wx/filefn.h>
#include <wx/string.h>

// What a clip must pass before "Delete input files" deletes it, once it
// is converted: right after its conversion, and on every later run that
// finds its output made already. What only the conversion itself could
// see (ffmpeg's errors) is written in the output's mark, so that a later
// run keeps the clip for it too.

// Why a conversion kept its clip, as the mark records it: any of these.
enum KeptReason : unsigned
{
    KEPT_DAMAGED = 1u << 0,
    KEPT_TRACKS_LEFT_OUT = 1u << 1,
    KEPT_LARGER = 1u << 2,
    // The clip holds a picture or a sound that the format cannot carry,
    // and the run was not to delete it for that.
    KEPT_STREAM_LEFT_OUT = 1u << 3,
};

// How many of the clip's sound tracks a format of one track leaves out.
int SoundTracksLeftOutBy(const ClipFacts& clip, const wxString& format);

// A converted clip and its output, as the checks look at them.
struct ConvertedClip
{
    wxString input;
    wxString output;
    wxString format;
    ClipFacts clip;
    // Seconds of the clip the output holds as ffmpeg reported them, or as
    // the output tells; -1 when neither says.
    double written = -1;
    wxFileOffset bytesIn = 0;
    wxFileOffset bytesOut = 0;
    // The reasons known before: from the conversion just ended, or from
    // the mark of an earlier run's.
    unsigned kept = 0;
    // False for a mark that was written before its conversion ended (the
    // container's own, when the folder's index does not list the output):
    // what the conversion found is not known.
    bool keptKnown = true;
    // The user said that a sound, or a picture, the format cannot carry
    // may go with the clip.
    bool streamsMayGo = false;
};

// The reasons a conversion's end finds for keeping its clip, damage being
// what ffmpeg's errors and report showed (ClipDamage).
unsigned KeptReasonsOf(const ConvertedClip& converted, bool damaged);

// The line that keeps the clip with "Delete input files" ("File X kept,
// since it is damaged"), after its kept reasons and the output's header
// read back (OutputHeaderDoubt); empty when the clip may go, once
// *decodeNext is false. *decided: the reason that kept it, 0 for the
// read-back's doubt or none. *decodeNext: nothing kept the clip so far,
// and its output is to be decoded whole (DecodeWhole) for
// DecodedKeepingLine to say the rest.
wxString KeepingLine(const ConvertedClip& converted, unsigned* decided, bool* decodeNext);
wxString DecodedKeepingLine(const ConvertedClip& converted, const DecodedOutput& decoded);

#endif
