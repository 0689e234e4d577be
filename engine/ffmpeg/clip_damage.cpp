#include "engine/ffmpeg/clip_damage.h"

#include "engine/ffmpeg/failure_reason.h"
#include "engine/texts/log_texts.h"

#include <algorithm>

namespace
{

// The lines of ffmpeg's errors that its decoders and demuxers print about
// the clip: "[h264 @ 0x5602505d6c80] Invalid NAL unit size (839 > 124).",
// "Error while decoding stream #0:0: Invalid data found when processing
// input". Anything else (a stray text a wrapper printed) says nothing of
// the clip.
std::string ReadingErrors(const std::string& errors)
{
    std::string found;
    size_t start = 0;
    while ( start < errors.size() )
    {
        size_t end = errors.find('\n', start);
        if ( end == std::string::npos )
            end = errors.size();
        const std::string line = errors.substr(start, end - start);
        const size_t at = line.find(" @ 0x");
        const size_t close = line.find("] ");
        if ( (line.compare(0, 1, "[") == 0 && at != std::string::npos && close != std::string::npos &&
              at < close) ||
             line.compare(0, 27, "Error while decoding stream") == 0 )
            found += line + "\n";
        start = end + 1;
    }
    return found;
}

} // namespace

bool HoldsTheWholeClip(double whole, double written)
{
    // Containers round their durations, and sound often runs a little
    // past the last picture.
    return whole <= 0 || written < 0 || written + std::max(0.5, whole * 0.02) >= whole;
}

wxString ClipDamage(double whole, double written, const std::string& errors)
{
    if ( !HoldsTheWholeClip(whole, written) )
        return DamageShortText(written, whole);
    // A clean clip prints nothing at all at the error level; what a damaged
    // one prints ("overread 8", "Invalid NAL unit size") is the decoder's.
    const wxString first = FailureReason(ReadingErrors(errors));
    if ( !first.empty() )
        return DamageErrorsText(first);
    return wxString();
}
