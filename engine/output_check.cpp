/*
 * Looks for a reason to distrust an output: the first check that fails gives its text, and an
 * empty string means that none did. The file is read back first, because the checks of format,
 * streams and length all compare what was read with the clip's facts.
 */
#include "engine/output_check.h"

#include "engine/format_streams.h"
#include "engine/log_texts.h"

#include <algorithm>

wxString OutputDoubt(const wxString& path, const wxString& format, const ClipFacts& clip,
                     double reportedSeconds)
{
    if ( format == "YUV" )
        return OUTPUT_NOT_CHECKABLE;
    const ClipFacts output = ReadClipFacts(path);
    if ( !output.readable )
        return OutputUnreadableReason(output.reason);
    if ( !ReadsAsFormat(output.formatName, format) )
        return OutputOtherFormatReason(format, output.formatName);
    if ( clip.hasVideo && FormatCarriesVideo(format) && !output.hasVideo )
        return OUTPUT_WITHOUT_PICTURE;
    const SoundTracks carried = FormatSoundTracks(format);
    if ( clip.hasSound && carried != SoundTracks::None && !output.hasSound )
        return OUTPUT_WITHOUT_SOUND;
    if ( carried == SoundTracks::Every && output.soundTracks < clip.soundTracks )
        return OutputSoundTracksReason(output.soundTracks, clip.soundTracks);

    const double whole = clip.duration;
    if ( whole <= 0 )
        return CLIP_LENGTH_UNKNOWN;
    // A length guessed from the bit rate says nothing of how much is there.
    const double seconds =
        output.duration > 0 && !output.durationGuessed ? output.duration : reportedSeconds;
    if ( seconds < 0 )
        return OUTPUT_LENGTH_UNKNOWN;
    // The tolerance is half a second or 2% of the clip, whichever is larger: a 10 s clip passes
    // from 9.5 s, a 100 s clip from 98 s.
    if ( seconds + std::max(0.5, whole * 0.02) < whole )
        return OutputShortReason(seconds, whole);
    return wxString();
}
