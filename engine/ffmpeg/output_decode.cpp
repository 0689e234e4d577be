#include "engine/ffmpeg/output_decode.h"

#include <wx/translation.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace
{

// The libraries tell of damage only in their log, as `ffmpeg -v error`
// shows it. Several outputs are decoded at once, each on a thread of its
// own, and a frame-threaded decoder logs from threads of its own too: an
// error is counted for the decode whose contexts logged it (their opaque
// points to its count, and the decoders' threads carry copies of it), or
// for the decode of the thread that logs it.
struct ErrorCount
{
    std::atomic<int> logged{ 0 };
};

thread_local ErrorCount* t_counting = nullptr;

ErrorCount* CountOf(void* logger)
{
    const AVClass* kind = logger ? *static_cast<const AVClass* const*>(logger) : nullptr;
    void* owner = nullptr;
    if ( kind == avcodec_get_class() )
        owner = static_cast<AVCodecContext*>(logger)->opaque;
    else if ( kind == avformat_get_class() )
        owner = static_cast<AVFormatContext*>(logger)->opaque;
    return owner ? static_cast<ErrorCount*>(owner) : t_counting;
}

void CountErrors(void* logger, int level, const char*, va_list)
{
    if ( level > AV_LOG_ERROR )
        return;
    if ( ErrorCount* count = CountOf(logger) )
        count->logged.fetch_add(1, std::memory_order_relaxed);
}

std::function<void(const wxString&)>& BeforeDecode()
{
    static std::function<void(const wxString&)> hook;
    return hook;
}

struct CountingScope
{
    explicit CountingScope(ErrorCount& count)
    {
        // Nothing of the libraries reaches the program's standard error.
        static std::once_flag installed;
        std::call_once(installed, [] { av_log_set_callback(CountErrors); });
        t_counting = &count;
    }
    ~CountingScope() { t_counting = nullptr; }
};

struct InputCloser
{
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct DecoderCloser
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// One decoded stream: where its time stamps begin and where its last
// frame ends, in seconds.
struct Track
{
    int stream = -1;
    bool video = false;
    std::unique_ptr<AVCodecContext, DecoderCloser> decoder;
    AVRational timeBase{ 0, 1 };
    double picture = 0;
    double first = 0;
    double end = 0;
    bool any = false;
    bool timed = false;
    long long frames = 0;
    double longest = 0;
};

// More than half a minute of 640x480 at 30 frames a second, which one
// processor decodes in well under a second.
bool ManyPixels(const AVFormatContext* context, const AVCodecParameters& codec, AVRational rate)
{
    const double seconds =
        context->duration > 0 ? static_cast<double>(context->duration) / AV_TIME_BASE : 0;
    const double perSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30;
    return static_cast<double>(codec.width) * codec.height * perSecond * seconds >
           640.0 * 480 * 30 * 30;
}

class WholeDecode
{
public:
    WholeDecode(AVFormatContext* context, DecodedOutput& result, ErrorCount& count,
                const std::atomic<bool>* giveUp)
        : m_context(context), m_result(result), m_count(count), m_giveUp(giveUp),
          m_frame(av_frame_alloc())
    {
    }

    void OpenDecoders()
    {
        bool video = false;
        for ( unsigned i = 0; i < m_context->nb_streams; ++i )
        {
            AVStream* stream = m_context->streams[i];
            const AVCodecParameters* codec = stream->codecpar;
            const bool isVideo = codec->codec_type == AVMEDIA_TYPE_VIDEO &&
                                 !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
            if ( !(isVideo && !video) && codec->codec_type != AVMEDIA_TYPE_AUDIO )
                continue;
            video = video || isVideo;
            Track track;
            track.stream = static_cast<int>(i);
            track.video = isVideo;
            track.timeBase = stream->time_base;
            const AVRational rate = av_guess_frame_rate(m_context, stream, nullptr);
            if ( isVideo && rate.num > 0 && rate.den > 0 )
                track.picture = av_q2d(av_inv_q(rate));
            const AVCodec* found = avcodec_find_decoder(codec->codec_id);
            track.decoder.reset(found ? avcodec_alloc_context3(found) : nullptr);
            // A stream that cannot be decoded holds nothing a player shows.
            if ( !track.decoder ||
                 avcodec_parameters_to_context(track.decoder.get(), codec) < 0 )
            {
                ++m_result.errors;
                continue;
            }
            track.decoder->pkt_timebase = stream->time_base;
            track.decoder->opaque = &m_count;
            // The run waits for the decode before its clip goes: a long or
            // large output's pictures are decoded on every processor. A
            // short one's take longer so (twice, 320x240 for a second, as
            // the threads start and end for each), and processors are what
            // the conversions running beside it want.
            track.decoder->thread_count = isVideo && ManyPixels(m_context, *codec, rate) ? 0 : 1;
            // The deblocking filter only smooths pictures; it finds no damage.
            track.decoder->skip_loop_filter = AVDISCARD_ALL;
            if ( avcodec_open2(track.decoder.get(), found, nullptr) < 0 )
            {
                ++m_result.errors;
                continue;
            }
            m_tracks.push_back(std::move(track));
        }
    }

    void Run()
    {
        std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
        if ( !packet || !m_frame )
        {
            ++m_result.errors;
            return;
        }
        for ( ;; )
        {
            if ( m_giveUp && m_giveUp->load(std::memory_order_relaxed) )
            {
                m_result.gaveUp = true;
                return;
            }
            const int read = av_read_frame(m_context, packet.get());
            if ( read < 0 )
            {
                // ffmpeg, too, takes a read that fails for the end.
                if ( read != AVERROR_EOF )
                    ++m_result.errors;
                break;
            }
            Track* track = Of(packet->stream_index);
            if ( track )
                Send(*track, packet.get());
            av_packet_unref(packet.get());
        }
        for ( Track& track : m_tracks )
            Send(track, nullptr);
    }

    void Tell()
    {
        double start = 0;
        bool started = false;
        for ( const Track& track : m_tracks )
            if ( track.any && (!started || track.first < start) )
            {
                start = track.first;
                started = true;
            }
        for ( const Track& track : m_tracks )
        {
            double seconds = track.any ? std::max(0.0, track.end - start) : 0;
            if ( track.any && !track.timed )
                seconds = -1;
            if ( track.video )
            {
                m_result.frames = track.frames;
                m_result.videoSeconds = seconds;
                m_result.frameSeconds = std::max(track.longest, track.picture);
            }
            else
                m_result.soundSeconds.push_back(seconds);
        }
    }

private:
    Track* Of(int stream)
    {
        for ( Track& track : m_tracks )
            if ( track.stream == stream )
                return &track;
        return nullptr;
    }

    // An error a decoder returns without logging it still counts once.
    void Send(Track& track, const AVPacket* packet)
    {
        const int logged = m_count.logged;
        const int sent = avcodec_send_packet(track.decoder.get(), packet);
        if ( sent < 0 && sent != AVERROR_EOF && m_count.logged == logged )
            ++m_result.errors;
        for ( ;; )
        {
            const int before = m_count.logged;
            const int received = avcodec_receive_frame(track.decoder.get(), m_frame.get());
            if ( received == AVERROR(EAGAIN) || received == AVERROR_EOF )
                break;
            if ( received < 0 )
            {
                if ( m_count.logged == before )
                    ++m_result.errors;
                break;
            }
            Count(track, *m_frame);
            av_frame_unref(m_frame.get());
        }
    }

    void Count(Track& track, const AVFrame& frame)
    {
        double length = 0;
        if ( track.video )
            length = frame.pkt_duration > 0 ? frame.pkt_duration * av_q2d(track.timeBase)
                                            : track.picture;
        else if ( frame.sample_rate > 0 )
            length = static_cast<double>(frame.nb_samples) / frame.sample_rate;
        // A frame without a time stamp follows the one before it.
        const double at = frame.best_effort_timestamp != AV_NOPTS_VALUE
                              ? frame.best_effort_timestamp * av_q2d(track.timeBase)
                              : track.end;
        if ( !track.any || at < track.first )
            track.first = at;
        track.end = track.any ? std::max(track.end, at + length) : at + length;
        track.any = true;
        ++track.frames;
        track.timed = track.timed || length > 0 || frame.best_effort_timestamp != AV_NOPTS_VALUE;
        track.longest = std::max(track.longest, length);
    }

    AVFormatContext* m_context;
    DecodedOutput& m_result;
    ErrorCount& m_count;
    const std::atomic<bool>* m_giveUp;
    std::unique_ptr<AVFrame, FrameFree> m_frame;
    std::vector<Track> m_tracks;
};

wxString ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    return wxString::FromUTF8(text);
}

} // namespace

void SetBeforeDecode(std::function<void(const wxString&)> hook)
{
    BeforeDecode() = std::move(hook);
}

DecodedOutput DecodeWhole(const wxString& path, const std::atomic<bool>* giveUp)
{
    DecodedOutput result;
    if ( BeforeDecode() )
        BeforeDecode()(path);
    const wxCharBuffer name = path.fn_str();
    if ( !name.data() )
    {
        result.reason = _("The file's name cannot be passed on");
        return result;
    }
    ErrorCount count;
    CountingScope counting(count);
    AVFormatContext* opened = avformat_alloc_context();
    if ( !opened )
    {
        result.reason = ErrorText(AVERROR(ENOMEM));
        return result;
    }
    opened->opaque = &count;
    // On failure the context is freed, and opened set to null.
    int status = avformat_open_input(&opened, name.data(), nullptr, nullptr);
    if ( status < 0 )
    {
        result.reason = ErrorText(status);
        return result;
    }
    std::unique_ptr<AVFormatContext, InputCloser> context(opened);
    status = avformat_find_stream_info(context.get(), nullptr);
    if ( status < 0 )
    {
        result.reason = ErrorText(status);
        return result;
    }
    result.opened = true;
    WholeDecode decode(context.get(), result, count, giveUp);
    decode.OpenDecoders();
    decode.Run();
    decode.Tell();
    result.errors += count.logged;
    return result;
}
