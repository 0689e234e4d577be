// A converted clip sorts where the camera recorded it.
#include "window_support/frame_fixture.h"

#include "window/tool_run.h"

#include "engine/process/ffmpeg_lookup.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace
{

// Gives an input known file times, converts it with a real ffmpeg and compares the times of the
// output with them, to the second. The creation tag inside the output is read separately, by
// ffprobe. An input's times have to be set after its content is written, since writing renews
// them.
class RecordingDateTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseRealFfmpeg();
        MakeFrame();
    }

    // Returns void because ASSERT_TRUE needs it. A failure leaves only this helper, so the caller
    // goes on with the dates it passed in.
    static void Times(const wxString& path, wxDateTime& accessed, wxDateTime& modified)
    {
        ASSERT_TRUE(wxFileName(path).GetTimes(&accessed, &modified, nullptr)) << path;
    }

    static wxString CreationTag(const wxString& path)
    {
        TempDir tmp;
        wxArrayString args;
        // The list ends with -o, which takes the next argument as its file, so the path of tag.txt
        // must be added straight after the loop.
        for ( const char* arg : { "-v", "error", "-show_entries", "format_tags=creation_time",
                                  "-of", "csv=p=0", "-o" } )
            args.Add(arg);
        args.Add(tmp.File("tag.txt"));
        args.Add(path);
        EXPECT_EQ(RunTool("/usr/bin/ffprobe", args).status, 0);
        wxString tag = wxString::FromUTF8(ReadFile(tmp.File("tag.txt")));
        return tag.Trim();
    }
};

// Local time in whole seconds. The tag in the test has the same digits but in UTC; the two never
// get compared with each other, so the time zone of the machine does not matter.
const wxDateTime RECORDED(4, wxDateTime::Mar, 2010, 5, 6, 7);
// Differs from RECORDED, so that access and modification time cannot be swapped unnoticed.
const wxDateTime LAST_READ(9, wxDateTime::Oct, 2011, 8, 9, 10);

TEST_F(RecordingDateTest, OutputsCarryTheFileTimesAndTheCreationTag)
{
    wxArrayString tag;
    tag.Add("-metadata");
    tag.Add("creation_time=2010-03-04T05:06:07Z");
    const wxString input = m_tmp.File("MVI_0042.MOV");
    MakeClip(input, "320x240", 1.0, tag);
    ASSERT_TRUE(wxFileName(input).SetTimes(&LAST_READ, &RECORDED, nullptr));
    wxDateTime accessed, modified;
    Times(input, accessed, modified);
    // Makes sure that the file system has stored the access time before anything is concluded from
    // it.
    ASSERT_EQ(accessed.GetTicks(), LAST_READ.GetTicks());

    for ( const char* format : { "MP4", "FLV" } )
    {
        // Each conversion reads the input, and that may bring its access
        // time up to now: the output gets what the input had before.
        wxDateTime inputAccessed, inputModified;
        Times(input, inputAccessed, inputModified);
        SelectFormat(format);
        ASSERT_EQ(ConvertFile(input), 1) << LogText();
        const wxString output = m_tmp.File(wxString("MVI_0042.") + format);
        Times(output, accessed, modified);
        EXPECT_EQ(modified.GetTicks(), RECORDED.GetTicks()) << format;
        EXPECT_EQ(accessed.GetTicks(), inputAccessed.GetTicks()) << format;
        // Only the beginning is compared, since ffprobe may add fractions of a second and the
        // zone.
        EXPECT_TRUE(CreationTag(output).StartsWith("2010-03-04T05:06:07")) << format;
    }
    // The report line is the same as ever.
    EXPECT_TRUE(LogText().EndsWith("   Done\n"));
}

TEST_F(RecordingDateTest, AFailedConversionChangesNoTime)
{
    const wxString input = m_tmp.File("broken.AVI");
    WriteFile(input, 3000, 'b');
    ASSERT_TRUE(wxFileName(input).SetTimes(&LAST_READ, &RECORDED, nullptr));
    EXPECT_EQ(ConvertFile(input), 0);
    wxDateTime accessed, modified;
    Times(input, accessed, modified);
    // The access time is not compared, because the attempt to convert may itself have read the
    // file.
    EXPECT_EQ(modified.GetTicks(), RECORDED.GetTicks());
    EXPECT_FALSE(wxFileExists(m_tmp.File("broken.MPG")));
}

} // namespace
