/*
 * Weighs what a clip has against what its output format can hold; lost sound is reported before
 * lost picture.
 */
#include "engine/ffmpeg/dropped_streams.h"

#include "engine/texts/log_texts.h"
#include "engine/ffmpeg/output_formats.h"

wxString DroppedStreamReason(const wxString& format, const ClipFacts& clip, bool streamsMayGo)
{
    // An unknown format yields no reason.
    const OutputFormat* kind = FindOutputFormat(format);
    if ( streamsMayGo || !kind )
        return wxString();
    if ( clip.hasSound && kind->PictureOnly() )
        return SoundNotKeptReason(format);
    if ( clip.hasVideo && kind->soundOnly )
        return PictureNotKeptReason(format);
    return wxString();
}
