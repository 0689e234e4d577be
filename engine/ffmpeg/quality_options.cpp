#include "engine/ffmpeg/quality_options.h"

#include "engine/ffmpeg/output_formats.h"

#include <algorithm>
#include <cmath>

namespace
{

int Clamped(int quality)
{
    return std::min(31, std::max(2, quality));
}

// Measured with bench/quality_table --sweep on the tests' camera clip
// (640x480, 3 s, 4:2:2 Motion-JPEG with sound), and with --noise 10 for the
// grain of a dim room: "met" is the rate factor at which the H.264 pictures
// are as like the clip (SSIM) as the MPEG-4 pictures of the AVI at the same
// quality (clean clip / grainy clip); the rest is the clean clip's, as the
// program converts it.
//
//    q   crf   met         SSIM AVI  SSIM MP4   AVI bytes  MP4 bytes
//    2   14.0  14.2/14.1   0.9979    0.9980     1,843,220    774,173
//    3   17.9  18.5/17.6   0.9965    0.9968     1,360,570    567,228
//    4   20.6  21.4/21.1   0.9945    0.9952     1,078,040    436,703
//    6   24.4  24.5/23.1   0.9903    0.9903       818,474    285,698
//    8   27.2  26.8/25.5   0.9857    0.9850       669,762    195,310
//   11   30.2  30.0/29.3   0.9799    0.9796       535,698    141,087
//   16   33.8  34.8/33.3   0.9706    0.9727       399,250    101,739
//   21   36.3  39.1/35.5   0.9603    0.9679       174,904     88,632
//   26   38.4  40.6/38.3   0.9554    0.9630       179,684     83,905
//   31   40.0  42.2/39.9   0.9491    0.9579       249,880     82,138
//
// Over all 30 qualities the met factors follow 13.1 + 10.72 ln(q/2) (clean)
// and 13.2 + 9.62 ln(q/2) (grainy); 14 + 9.5 ln(q/2) meets both at 2 and is
// at most 1.7 from the grainy clip's and 2.8 from the clean clip's, whose
// AVI sizes go up and down from 19 on. About 20 kB of every MP4 is its
// sound; from 22 on a step moves the MP4's size by under 3%, and now and
// then up by under 1%.
wxString H264RateFactor(int quality)
{
    return wxString::FromCDouble(14 + 9.5 * std::log(Clamped(quality) / 2.0), 1);
}

// Evenly over the MP3 encoder's scale. The tests' clip's 3 s of sound, by
// VBR quality: 0: 27,727 bytes; 1: 15,955; 2: 14,119; 3: 13,327; 4: 11,851;
// 5: 10,195; 6: 9,295; 7: 8,647; 8: 8,287; 9: 8,179 (9,547 at every quality
// when it was not told). The 30 qualities' sizes fall at every step but one
// (29 to 30, equal).
wxString Mp3VbrQuality(int quality)
{
    return wxString::FromCDouble((Clamped(quality) - 2) * 9 / 29.0, 1);
}

} // namespace

wxArrayString QualityOptions(const wxString& format, int quality)
{
    if ( const OutputFormat* known = FindOutputFormat(format) )
        return QualityOptions(*known, quality);
    wxArrayString args;
    args.Add("-qscale");
    args.Add(wxString::Format("%d", quality));
    return args;
}

wxArrayString QualityOptions(const OutputFormat& format, int quality)
{
    wxArrayString args;
    if ( format.quality == QualitySetting::RateFactor )
    {
        // The H.264 encoder ignores -qscale: the same clip came out
        // byte-identical at 2 and at 31.
        args.Add("-crf");
        args.Add(H264RateFactor(quality));
    }
    else if ( format.quality == QualitySetting::SoundVbr )
    {
        // -qscale alone is the video's quantiser: the MP3 encoder has to be
        // told per stream.
        args.Add("-q:a");
        args.Add(Mp3VbrQuality(quality));
    }
    else
    {
        args.Add("-qscale");
        args.Add(wxString::Format("%d", quality));
    }
    return args;
}
