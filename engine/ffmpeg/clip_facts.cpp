/*
 * Opens a clip with FFmpeg's libraries and copies what its container and streams tell into a
 * ClipFacts. ReadClipFacts opens the file, has the libraries probe the streams, walks them once
 * and then takes the values of the whole container. A failure on the way returns early with a
 * reason and readable still false, so callers must test readable before they use the rest.
 */
#include "engine/ffmpeg/clip_facts.h"

#include <wx/translation.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace
{

// Durations count in the stream's own time base: 180000 ticks of 1/90000 are 2 seconds. A missing
// or negative length becomes 0, which stands for unknown.
double StreamSeconds(const AVStream* stream)
{
    if ( stream->duration == AV_NOPTS_VALUE || stream->duration <= 0 )
        return 0;
    return stream->duration * av_q2d(stream->time_base);
}

wxString ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    return wxString::FromUTF8(text);
}

} // namespace

ClipFacts ReadClipFacts(const wxString& path)
{
    // The libraries' own messages would go to the program's standard
    // error, unasked; what matters reaches the log through the result.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    ClipFacts facts;
    const wxCharBuffer name = path.fn_str();
    if ( !name.data() )
    {
        facts.reason = _("The file's name cannot be passed on");
        return facts;
    }
    AVFormatContext* context = nullptr;
    int result = avformat_open_input(&context, name.data(), nullptr, nullptr);
    // The failed open has already freed the context, so only the later returns close it.
    if ( result < 0 )
    {
        facts.reason = ErrorText(result);
        facts.error = AVUNERROR(result);
        return facts;
    }
    // Most containers carry the parameters in their header; for the rest
    // (MPEG streams) the libraries look at the first packets.
    result = avformat_find_stream_info(context, nullptr);
    if ( result < 0 )
    {
        facts.reason = ErrorText(result);
        avformat_close_input(&context);
        return facts;
    }
    for ( unsigned i = 0; i < context->nb_streams; ++i )
    {
        AVStream* stream = context->streams[i];
        const AVCodecParameters* codec = stream->codecpar;
        if ( codec->codec_type == AVMEDIA_TYPE_AUDIO )
        {
            // The first track's rate and channels are what its output keeps.
            if ( !facts.hasSound )
            {
                facts.soundRate = codec->sample_rate > 0 ? codec->sample_rate : 0;
                facts.soundChannels =
                    codec->ch_layout.nb_channels > 0 ? codec->ch_layout.nb_channels : 0;
            }
            facts.hasSound = true;
            ++facts.soundTracks;
            // An unknown length is added as 0 too, so the list keeps one entry for each sound
            // track, in stream order.
            facts.soundDurations.push_back(StreamSeconds(stream));
        }
        // Only the first real video stream counts; a cover picture is stored as a video stream as
        // well, and would otherwise give its size as the clip's.
        if ( codec->codec_type != AVMEDIA_TYPE_VIDEO || facts.hasVideo ||
             (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) )
            continue;
        facts.hasVideo = true;
        facts.videoDuration = StreamSeconds(stream);
        facts.width = codec->width;
        facts.height = codec->height;
        // Progressive and unknown field orders both leave interlaced false.
        facts.interlaced = codec->field_order == AV_FIELD_TT || codec->field_order == AV_FIELD_BB ||
                           codec->field_order == AV_FIELD_TB || codec->field_order == AV_FIELD_BT;
        // The guess ffmpeg itself makes of the rate it encodes at.
        const AVRational rate = av_guess_frame_rate(context, stream, nullptr);
        // A rate that cannot be guessed comes back as 0/1 and leaves frameRate at 0; 30000/1001
        // gives about 29.97.
        if ( rate.num > 0 && rate.den > 0 )
            facts.frameRate = av_q2d(rate);
    }
    // The container's duration counts in microseconds, unlike the streams' own: 12500000 becomes
    // 12.5 seconds.
    if ( context->duration != AV_NOPTS_VALUE && context->duration > 0 )
        facts.duration = static_cast<double>(context->duration) / AV_TIME_BASE;
    facts.durationGuessed = context->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    if ( context->iformat && context->iformat->name )
        facts.formatName = wxString::FromUTF8(context->iformat->name);
    avformat_close_input(&context);
    facts.readable = true;
    return facts;
}
