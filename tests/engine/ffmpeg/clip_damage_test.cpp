#include "engine_support/files.h"

#include "engine/ffmpeg/clip_damage.h"

namespace
{

TEST(ClipDamage, AClipThatEndsEarlyOrThatItsDecodersFoundErrorsIn)
{
    struct Case { double whole, written; const char* errors; const char* damage; };
    const Case cases[] = {
        { 3.0, 2.98, "", "" },
        // Not known, either of them: nothing to go by.
        { 0, 1.2, "", "" },
        { 3.0, -1, "", "" },
        { 3.0, 1.35, "", "its last 55% could not be read" },
        { 10.0, 9.4, "", "its last 6% could not be read" },
        { 3.0, 3.0, "[mjpeg @ 0x561cf5aa0380] overread 8\n",
          "ffmpeg found errors in it (overread 8)" },
        { 3.0, 3.0, "Error while decoding stream #0:0: Invalid data found when processing input\n",
          "ffmpeg found errors in it (Error while decoding stream #0:0: Invalid data found when processing input)" },
        // What is not a decoder's or a demuxer's is no word on the clip.
        { 3.0, 3.0, "yyyyyyyyyyyyyyyy", "" },
        { 3.0, 3.0, "some wrapper's note\n", "" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(ClipDamage(c.whole, c.written, c.errors), c.damage) << c.whole << " " << c.written;
}

} // namespace
