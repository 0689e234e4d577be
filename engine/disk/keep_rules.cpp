/*
 * Decides whether a converted clip has to stay. KeptReasonsOf joins the reasons recorded earlier
 * with those worked out afresh, and KeepingLine words the first that applies, reading the output's
 * header only when none does. An empty line from it is not yet leave to delete: *decodeNext then
 * asks for a full decode, which DecodedKeepingLine judges.
 */
#include "engine/disk/keep_rules.h"

#include "engine/ffmpeg/clip_damage.h"
#include "engine/ffmpeg/dropped_streams.h"
#include "engine/ffmpeg/format_streams.h"
#include "engine/texts/log_texts.h"
#include "engine/ffmpeg/output_check.h"

#include <algorithm>

int SoundTracksLeftOutBy(const ClipFacts& clip, const wxString& format)
{
    if ( FormatSoundTracks(format) != SoundTracks::One )
        return 0;
    // Three tracks leave two out; a clip without sound would give -1, so the count stops at 0.
    return std::max(0, clip.soundTracks - 1);
}

unsigned KeptReasonsOf(const ConvertedClip& converted, bool damaged)
{
    // Whether a stream may go is the user's word on this run, whatever an
    // earlier run was told.
    unsigned reasons = converted.kept & ~KEPT_STREAM_LEFT_OUT;
    if ( !DroppedStreamReason(converted.format, converted.clip, converted.streamsMayGo).empty() )
        reasons |= KEPT_STREAM_LEFT_OUT;
    if ( damaged )
        reasons |= KEPT_DAMAGED;
    // A program that shrinks clips never trades one for a larger copy.
    if ( converted.bytesOut > converted.bytesIn )
        reasons |= KEPT_LARGER;
    if ( SoundTracksLeftOutBy(converted.clip, converted.format) > 0 )
        reasons |= KEPT_TRACKS_LEFT_OUT;
    return reasons;
}

wxString KeepingLine(const ConvertedClip& converted, unsigned* decided, bool* decodeNext)
{
    *decided = 0;
    *decodeNext = false;
    // No new damage is passed in: damage found earlier is already a bit in converted.kept.
    const unsigned reasons = KeptReasonsOf(converted, false);
    const wxString& input = converted.input;
    // The user decides what becomes of a damaged original.
    if ( reasons & KEPT_DAMAGED )
    {
        *decided = KEPT_DAMAGED;
        const double whole = converted.clip.duration;
        return HoldsTheWholeClip(whole, converted.written)
                   ? KeptDamagedText(input)
                   : OutputShortText(input, converted.written, whole);
    }
    // Comes after damage, which holds even without a full record, but before the other reasons;
    // *decided stays 0.
    if ( !converted.keptKnown )
        return KeptText(input, CONVERSION_CHECKS_UNKNOWN);
    if ( reasons & KEPT_LARGER )
    {
        *decided = KEPT_LARGER;
        return KeptText(input, OUTPUT_LARGER);
    }
    if ( reasons & KEPT_TRACKS_LEFT_OUT )
    {
        *decided = KEPT_TRACKS_LEFT_OUT;
        const int leftOut = SoundTracksLeftOutBy(converted.clip, converted.format);
        // The bit may come from an earlier record while the count now is 0, so at least one track
        // is named.
        return KeptText(input, SoundTracksLeftOutReason(std::max(1, leftOut)));
    }
    if ( reasons & KEPT_STREAM_LEFT_OUT )
    {
        *decided = KEPT_STREAM_LEFT_OUT;
        return KeptText(input, DroppedStreamReason(converted.format, converted.clip,
                                                   converted.streamsMayGo));
    }
    const wxString doubt = OutputHeaderDoubt(converted.output, converted.format, converted.clip);
    *decodeNext = doubt.empty();
    return doubt.empty() ? wxString() : KeptText(input, doubt);
}

wxString DecodedKeepingLine(const ConvertedClip& converted, const DecodedOutput& decoded)
{
    const wxString doubt =
        DecodedDoubt(decoded, converted.format, converted.clip, converted.written);
    return doubt.empty() ? wxString() : KeptText(converted.input, doubt);
}
