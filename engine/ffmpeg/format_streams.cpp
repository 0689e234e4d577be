/*
 * Answers what a format carries from its FindOutputFormat entry, but matches reader names against
 * a fixed list of its own.
 */
#include "engine/ffmpeg/format_streams.h"

#include "engine/ffmpeg/output_formats.h"

SoundTracks FormatSoundTracks(const wxString& format)
{
    const OutputFormat* kind = FindOutputFormat(format);
    if ( !kind || !kind->HasSound() )
        return SoundTracks::None;
    return kind->everySoundTrack ? SoundTracks::Every : SoundTracks::One;
}

bool FormatCarriesVideo(const wxString& format)
{
    // An unknown format counts as carrying pictures, though FormatSoundTracks gives it no sound.
    const OutputFormat* kind = FindOutputFormat(format);
    return !kind || kind->videoEncoder != nullptr;
}

bool ReadsAsFormat(const wxString& formatName, const wxString& format)
{
    // The names of FFmpeg 5's readers; MP4 and MOV share one.
    if ( format == "MP4" || format == "MOV" )
        return formatName.StartsWith("mov,");
    if ( format == "MPG" )
        return formatName == "mpeg";
    if ( format == "MJPEG" )
        return formatName == "jpeg_pipe" || formatName == "mjpeg";
    // These readers are named like the format in lower case: "H264" matches "h264".
    if ( format == "AVI" || format == "MP3" || format == "WAV" || format == "GIF" ||
         format == "H264" || format == "FLV" )
        return formatName == format.Lower();
    // YUV and unlisted formats end here.
    return false;
}
