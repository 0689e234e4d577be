/*
 * Answers from a format's name how many sound tracks it takes, whether it has pictures, and
 * whether a file was recognised by the reader that belongs to it.
 */
#include "engine/format_streams.h"

SoundTracks FormatSoundTracks(const wxString& format)
{
    if ( format == "MP4" || format == "MOV" || format == "AVI" || format == "MPG" )
        return SoundTracks::Every;
    if ( format == "MP3" || format == "WAV" || format == "FLV" )
        return SoundTracks::One;
    return SoundTracks::None;
}

bool FormatCarriesVideo(const wxString& format)
{
    // A name that is no format counts as one with pictures.
    return format != "MP3" && format != "WAV";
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
    if ( format == "AVI" || format == "MP3" || format == "WAV" || format == "GIF" ||
         format == "H264" || format == "FLV" )
        return formatName == format.Lower();
    // YUV and unknown names end here: no reader counts as a match for them.
    return false;
}
