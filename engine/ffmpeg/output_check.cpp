#include "engine/ffmpeg/output_check.h"

#include "engine/ffmpeg/format_streams.h"
#include "engine/texts/log_texts.h"
#include "engine/ffmpeg/output_decode.h"

#include <algorithm>

namespace
{

// A stream's own length where it tells one, else the clip's.
double OwnLength(double stream, double whole)
{
    return stream > 0 ? stream : whole;
}

// A picture may end up to two frames early (the last frame's time, a rate
// changed to one the format knows), a long clip's by 2%.
bool PictureHolds(double lasts, double whole, double frame)
{
    return lasts + std::max(2 * frame, whole * 0.02) >= whole;
}

// The sound is cut in frames of its encoder (MP3's 1152 samples are 0.07 s
// at 16 kHz).
bool SoundHolds(double lasts, double whole)
{
    return lasts + std::max(0.1, whole * 0.02) >= whole;
}

// A bare stream keeps no time of its own: its reader assumes a rate (25
// for Motion-JPEG), while ffmpeg wrote each of the clip's frames.
bool BareStream(const wxString& format)
{
    return format == "MJPEG" || format == "H264";
}

} // namespace

wxString OutputHeaderDoubt(const wxString& path, const wxString& format, const ClipFacts& clip)
{
    if ( format == "YUV" )
        return OUTPUT_NOT_CHECKABLE;
    const ClipFacts output = ReadClipFacts(path);
    if ( !output.readable )
        return OutputUnreadableReason(output.reason);
    if ( !ReadsAsFormat(output.formatName, format) )
        return OutputOtherFormatReason(format, output.formatName);
    const bool picture = clip.hasVideo && FormatCarriesVideo(format);
    if ( picture && !output.hasVideo )
        return OUTPUT_WITHOUT_PICTURE;
    const SoundTracks carried = FormatSoundTracks(format);
    const bool sound = clip.hasSound && carried != SoundTracks::None;
    if ( sound && !output.hasSound )
        return OUTPUT_WITHOUT_SOUND;
    if ( carried == SoundTracks::Every && output.soundTracks < clip.soundTracks )
        return OutputSoundTracksReason(output.soundTracks, clip.soundTracks);
    if ( clip.duration <= 0 )
        return CLIP_LENGTH_UNKNOWN;
    if ( !picture && !sound )
        return OUTPUT_LENGTH_UNKNOWN;
    return wxString();
}

wxString DecodedDoubt(const DecodedOutput& decoded, const wxString& format, const ClipFacts& clip,
                      double reportedSeconds)
{
    if ( !decoded.opened )
        return OutputUnreadableReason(decoded.reason);
    if ( decoded.errors > 0 )
        return OutputDecodeErrorsReason(decoded.errors);

    const double whole = clip.duration;
    const bool picture = clip.hasVideo && FormatCarriesVideo(format);
    const SoundTracks carried = FormatSoundTracks(format);
    const bool sound = clip.hasSound && carried != SoundTracks::None;
    if ( picture )
    {
        const double clipFrame = clip.frameRate > 0 ? 1 / clip.frameRate : 0.0;
        double frame = std::max(clipFrame, decoded.frameSeconds);
        double lasts = decoded.videoSeconds;
        if ( BareStream(format) && clipFrame > 0 && decoded.frames > 0 )
        {
            lasts = decoded.frames * clipFrame;
            frame = clipFrame;
        }
        // Pictures without time stamps or durations leave ffmpeg's word.
        if ( lasts < 0 )
            lasts = reportedSeconds;
        if ( lasts < 0 )
            return OUTPUT_LENGTH_UNKNOWN;
        const double own = OwnLength(clip.videoDuration, whole);
        if ( !PictureHolds(lasts, own, frame) )
            return OutputPictureShortReason(lasts, own);
    }
    if ( sound )
    {
        const size_t tracks = carried == SoundTracks::Every ? clip.soundTracks : 1;
        for ( size_t i = 0; i < tracks; ++i )
        {
            const double lasts = i < decoded.soundSeconds.size() ? decoded.soundSeconds[i] : 0;
            const double own =
                OwnLength(i < clip.soundDurations.size() ? clip.soundDurations[i] : 0, whole);
            if ( !SoundHolds(lasts, own) )
                return OutputSoundShortReason(lasts, own);
        }
    }
    return wxString();
}

wxString OutputDoubt(const wxString& path, const wxString& format, const ClipFacts& clip,
                     double reportedSeconds)
{
    const wxString doubt = OutputHeaderDoubt(path, format, clip);
    if ( !doubt.empty() )
        return doubt;
    // The output as it is on disk now, every packet of it: the header
    // tells the longest stream's length, and only a decoder sees damage.
    return DecodedDoubt(DecodeWhole(path), format, clip, reportedSeconds);
}
