#include "engine/ffmpeg/command_lines.h"

#include "engine/ffmpeg/format_streams.h"
#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/frame_rate.h"
#include "engine/ffmpeg/output_formats.h"
#include "engine/ffmpeg/quality_options.h"
#include "engine/ffmpeg/sound_options.h"

wxArrayString SizeOption(int sizeChoice)
{
    wxArrayString option;
    int divisor = 0;
    switch ( sizeChoice )
    {
        case 1: divisor = 2; break;
        case 2: divisor = 4; break;
        case 3: divisor = 8; break;
        default: return option;
    }
    // The H.264 writer (MP4, MOV, H264) takes even sizes only, and the
    // others lose nothing by it: 1/8 of 1920x1080 is 240x134.
    option.Add("-vf");
    option.Add(wxString::Format("scale=max(2\\,trunc(iw/%d)*2):max(2\\,trunc(ih/%d)*2)",
                                2 * divisor, 2 * divisor));
    return option;
}

wxArrayString StreamMapping(const wxString& format)
{
    wxArrayString args;
    // Left to itself ffmpeg takes one sound track, the one with the most
    // channels; a camera's second track (a commentary, a second
    // microphone) would be lost without a word.
    const SoundTracks sound = FormatSoundTracks(format);
    if ( FormatCarriesVideo(format) )
    {
        // "V": not a cover picture that some MP4 and MOV files carry.
        args.Add("-map");
        args.Add("0:V:0?");
    }
    if ( sound != SoundTracks::None )
    {
        args.Add("-map");
        args.Add(sound == SoundTracks::Every ? "0:a?" : "0:a:0?");
    }
    return args;
}

ClipSound SoundOf(const ClipFacts& facts)
{
    ClipSound sound;
    sound.present = facts.hasSound;
    sound.rate = facts.soundRate;
    sound.channels = facts.soundChannels;
    return sound;
}

wxArrayString DeinterlacedSizeOption(const wxArrayString& sizeOption, bool interlaced)
{
    if ( !interlaced )
        return sizeOption;
    // send_frame: a frame for each frame, not one for each field; the field
    // order is the one each frame says it has.
    const wxString deinterlace = "bwdif=mode=send_frame:parity=auto:deint=all";
    wxArrayString option;
    option.Add("-vf");
    const int filters = sizeOption.Index("-vf");
    if ( filters == wxNOT_FOUND || filters + 1 >= static_cast<int>(sizeOption.size()) )
    {
        option.Add(deinterlace);
        for ( const wxString& arg : sizeOption )
            option.Add(arg);
        return option;
    }
    for ( int n = 0; n < static_cast<int>(sizeOption.size()); ++n )
    {
        if ( n == filters )
            continue;
        option.Add(n == filters + 1 ? deinterlace + "," + sizeOption[n] : sizeOption[n]);
    }
    return option;
}

wxArrayString ConversionArguments(const wxString& input, const wxArrayString& sizeOption,
                                  int quality, const wxString& format, double frameRate,
                                  const wxString& output, const ClipSound& sound)
{
    static const OutputFormat unknown = { "", nullptr, nullptr, nullptr, 0,
                                          QualitySetting::Quantiser, SoundBitRate::None,
                                          false, false, false };
    const OutputFormat* found = FindOutputFormat(format);
    const OutputFormat& kind = found ? *found : unknown;
    wxArrayString args;
    args.Add("-i");
    args.Add(input);
    // ffmpeg copies the input's global metadata on its own but drops the
    // creation time from it; asked for by name, the recording date travels.
    args.Add("-map_metadata");
    args.Add("0");
    for ( const wxString& arg : StreamMapping(format) )
        args.Add(arg);
    for ( const wxString& arg : sizeOption )
        args.Add(arg);
    if ( kind.IsH264() )
    {
        // H.264 keeps the camera's 4:2:2 when asked nothing, which gives the
        // "High 4:2:2" profile that browsers, phones and televisions refuse;
        // in 4:2:0 it is High. The camera's full-range levels are then
        // brought into the limited range players expect (4..235 became
        // 19..218), and the file says so.
        args.Add("-pix_fmt");
        args.Add("yuv420p");
        // The index in front, so that a browser or a phone plays the file
        // while it is still arriving.
        if ( kind.quickTime )
        {
            args.Add("-movflags");
            args.Add("+faststart");
        }
    }
    for ( const wxString& arg : QualityOptions(kind, quality) )
        args.Add(arg);
    for ( const wxString& arg : SoundOptions(kind, sound.present, sound.rate, sound.channels,
                                             quality) )
        args.Add(arg);
    if ( kind.IsMpeg1() )
    {
        // MPEG-1 knows a few frame rates only; a clip of another one gets
        // its frames repeated into one of them.
        const wxString rate = MpegFrameRate(frameRate);
        if ( !rate.empty() )
        {
            args.Add("-r");
            args.Add(rate);
        }
    }
    // Only errors: nothing else can crowd the reason of a failure out of
    // the end of what is kept of the standard error.
    args.Add("-loglevel");
    args.Add("error");
    // How far it is, as "key=value" lines: the gauge follows each clip, and
    // the time written tells whether the output holds the whole clip.
    args.Add("-progress");
    args.Add("pipe:1");
    args.Add("-nostats");
    // The output is a file made for ffmpeg to fill just before it runs,
    // under a hidden name of its own; without this ffmpeg asks whether to
    // overwrite it, finds no answer on its standard input and gives up.
    args.Add("-y");
    args.Add(output);
    return args;
}

wxArrayString WithThreads(const wxArrayString& conversion, int threads)
{
    if ( conversion.empty() || threads < 1 )
        return conversion;
    const wxString count = wxString::Format("%d", threads);
    wxArrayString args;
    args.Add("-threads");
    args.Add(count);
    for ( size_t i = 0; i + 1 < conversion.size(); ++i )
        args.Add(conversion[i]);
    args.Add("-threads");
    args.Add(count);
    args.Add(conversion.Last());
    return args;
}
