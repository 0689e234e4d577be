/*
 * Makes short clips in a temporary folder, reads them back with ReadClipFacts and compares the
 * result with what MakeClip was asked for. The other tests give it a clip whose name imitates
 * ffmpeg's messages, and files that hold no clip, where a reason must come back instead of facts.
 */
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"

namespace
{

TEST(ReadClipFacts, ReadsSizeRateDurationAndSoundOfRealClips)
{
    struct Case { const char* rate; double expected; const char* size; int width, height; bool sound; };
    const Case cases[] = {
        { "15", 15, "160x120", 160, 120, true },
        { "12", 12, "320x240", 320, 240, false },
        { "25", 25, "1366x768", 1366, 768, true },
        { "30000/1001", 30000.0 / 1001, "160x120", 160, 120, false },
        { "24000/1001", 24000.0 / 1001, "160x120", 160, 120, true },
        { "25/2", 12.5, "160x120", 160, 120, true },
    };
    TempDir tmp;
    for ( const Case& c : cases )
    {
        // %g gives each rate a file name of its own, such as clip-12.5.AVI or clip-29.97.AVI, so
        // no case meets another's clip.
        const wxString clip = tmp.File(wxString::Format("clip-%g.AVI", c.expected));
        MakeClip(clip, c.size, 2.0, wxArrayString(), c.rate, c.sound);
        const ClipFacts facts = ReadClipFacts(clip);
        SCOPED_TRACE(c.rate);
        ASSERT_TRUE(facts.readable) << facts.reason;
        EXPECT_TRUE(facts.hasVideo);
        EXPECT_EQ(facts.hasSound, c.sound);
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
        // Tight enough to tell 30000/1001, about 29.97003, from a rounded 29.97.
        EXPECT_NEAR(facts.frameRate, c.expected, 1e-6);
        EXPECT_NEAR(facts.duration, 2.0, 0.1);
    }
}

// The rate once came from ffmpeg's messages, which hold the clip's name.
TEST(ReadClipFacts, NoNameChangesWhatIsReadOfTheClip)
{
    TempDir tmp;
    // The line break puts a made-up stream line of 12 fps at the start of a line, while the clip
    // itself is made at 30.
    const wxString clip = tmp.File("a\nStream #0:0: Video: a, 12 fps, 12 tbr\n.AVI");
    MakeClip(clip, "160x120", 0.5, wxArrayString(), "30");
    const ClipFacts facts = ReadClipFacts(clip);
    ASSERT_TRUE(facts.readable) << facts.reason;
    EXPECT_DOUBLE_EQ(facts.frameRate, 30);
}

TEST(ReadClipFacts, WhatIsNoClipSaysWhy)
{
    TempDir tmp;
    WriteFile(tmp.File("noise.AVI"), 5000, 'x');
    WriteFile(tmp.File("empty.AVI"), 0);
    for ( const char* name : { "noise.AVI", "empty.AVI", "missing.AVI" } )
    {
        const ClipFacts facts = ReadClipFacts(tmp.File(name));
        EXPECT_FALSE(facts.readable) << name;
        EXPECT_NE(facts.reason, "") << name;
    }
    EXPECT_EQ(ReadClipFacts(tmp.File("missing.AVI")).reason, "No such file or directory");
}

} // namespace
