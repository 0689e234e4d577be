// What "Delete input files" may and may not delete, with a fake ffmpeg that
// does to the input and the output what the test asks of it; the run alone,
// as the window starts it for one selected file.
#include "engine_support/fake_run_fixture.h"
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"

#include <wx/filefn.h>
#include <wx/filename.h>


namespace
{

class DeletionTest : public FakeRunTest
{
protected:
    // A clip the libraries can read, padded to size bytes; its path.
    wxString Put(const wxString& name, size_t size = 10)
    {
        const wxString path = InFolder(name);
        WriteClip(path, size);
        return path;
    }

    // The run of the given files, as the window starts it for a selection
    // of them; what it logged, without the summary of a run of several.
    wxString Convert(const std::vector<wxString>& inputs, bool deleteInputs,
                     const wxString& format = "MPG", int jobs = 1)
    {
        RunSettings settings;
        settings.ffmpeg = m_fake.Path();
        settings.format = format;
        settings.deleteInputs = deleteInputs;
        settings.jobs = jobs;
        settings.countLine = inputs.size() > 1;
        FakeHost host;
        ConversionRun run(host, host.Plan(settings, inputs));
        EXPECT_TRUE(RunToEnd(run, host));
        if ( inputs.size() > 1 && !host.logs.empty() )
            host.logs.pop_back();
        return host.Log();
    }

    wxString ConvertDeleting(const wxString& input, const wxString& format = "MPG")
    {
        return Convert({ input }, true, format);
    }

};

TEST_F(DeletionTest, AnInputReplacedWhileItIsConvertedIsKept)
{
    const wxString input = Put("A.AVI", 20000);
    const wxString replacement = m_tmp.File("replacement.AVI");
    WriteFile(replacement, 3000, 'r');
    m_fake.Set("FAKE_REPLACE_INPUT", replacement);
    const wxString log = ConvertDeleting(input);
    EXPECT_TRUE(log.EndsWith("Done\n\n*********** File " + input +
                             " changed while it was converted: kept (it was 19kB when its conversion started)\n")) << log;
    EXPECT_EQ(ReadFile(input), std::string(3000, 'r'));
    EXPECT_TRUE(wxFileExists(InFolder("A.MPG")));
}

TEST_F(DeletionTest, AnInputStillGrowingWhileItIsConvertedIsKept)
{
    const wxString input = Put("A.AVI", 13000);
    m_fake.Set("FAKE_GROW_INPUT", "1");
    const wxString log = ConvertDeleting(input);
    EXPECT_NE(log.Find("\n*********** File " + input + " changed while it was converted: kept (it was 12kB when its conversion started)\n"),
              wxNOT_FOUND) << log;
    EXPECT_TRUE(wxFileExists(input));
    // Its output is still written.
    EXPECT_TRUE(wxFileExists(InFolder("A.MPG")));
}

TEST_F(DeletionTest, AnInputIsDeletedOnlyWhenItsOutputHoldsTheWholeClip)
{
    struct Case
    {
        const char* progress;
        bool shortFile;
        const char* kept;
        const char* lost;
        const char* doubt;
    };
    const Case cases[] = {
        // What ffmpeg reported last, as its -progress says it, where the
        // output tells no length of its own (a bare H.264 stream).
        { "1000000 3000000", false, "3.0 s of its 10.0 s", "70", nullptr },
        { "9400000", false, "9.4 s of its 10.0 s", "6", nullptr },
        // ffmpeg's word is not enough: the output, decoded whole, holds a
        // frame or two.
        { "9600000", false, nullptr, nullptr, "its output's picture lasts 0.0 s of its 10.0 s" },
        // The output's own duration.
        { "", true, "2.0 s of its 10.0 s", "80", nullptr },
    };
    const wxString shortClip = m_tmp.File("short.AVI");
    MakeClip(shortClip, "32x32", 2.0);
    int n = 0;
    for ( const Case& c : cases )
    {
        // Without sound: H264 holds none, and would keep a clip that has.
        const wxString input = InFolder(wxString::Format("clip%d.MOV", ++n));
        MakeClip(input, "32x32", 10.0, wxArrayString(), "30", false);
        m_fake.Set("FAKE_PROGRESS_US", c.progress);
        m_fake.Set("FAKE_OUTPUT_FROM", c.shortFile ? shortClip : wxString());
        const wxString log = ConvertDeleting(input, c.shortFile ? "AVI" : "H264");
        SCOPED_TRACE(log.utf8_str().data());
        if ( c.doubt )
        {
            EXPECT_TRUE(log.EndsWith(wxString::Format("Done\n\n*********** File %s kept: %s\n",
                                                      input, c.doubt)));
            EXPECT_TRUE(wxFileExists(input));
        }
        else if ( c.kept )
        {
            EXPECT_TRUE(log.EndsWith(wxString::Format(
                "Done\n\n*********** The clip is damaged: its last %s%% could not be read\n"
                "\n*********** File %s kept: its output holds %s\n", c.lost, input, c.kept)));
            EXPECT_TRUE(wxFileExists(input));
        }
        else
        {
            EXPECT_TRUE(log.EndsWith("File " + input + " deleted\n"));
            EXPECT_FALSE(wxFileExists(input));
        }
    }
}

TEST_F(DeletionTest, ANameTheFileSystemCannotTakeIsReportedBeforeFfmpegRuns)
{
    // 255 bytes, the most the file system takes: an MJPEG output is longer.
    const wxString input = Put(wxString(251, 'v') + ".AVI");
    EXPECT_EQ(ConvertDeleting(input, "MJPEG"),
              "Convert " + input + " -> " + wxString(251, 'v') + ".MJPEG (qscale 4) "
              "\n*********** Error executing ffmpeg\n"
              "            The output's name is too long for the file system\n");
    EXPECT_TRUE(m_fake.Calls().empty());
    EXPECT_TRUE(wxFileExists(input));
}

TEST_F(DeletionTest, ConversionsThatCannotStartForWantOfDescriptorsWaitAndAreNotFailed)
{
    std::vector<wxString> inputs;
    for ( int n = 0; n < 6; ++n )
        inputs.push_back(Put(wxString::Format("clip%d.AVI", n)));
    m_fake.Set("FAKE_SLEEP", "0.3");

    // Room for about one conversion at a time.
    wxString log;
    {
        DescriptorLimit limit(11);
        ASSERT_TRUE(limit.IsOk());
        log = Convert(inputs, false, "MPG", 6);
    }

    EXPECT_TRUE(log.EndsWith("6 files processed. 0 errors\n")) << log;
    for ( int n = 0; n < 6; ++n )
        EXPECT_TRUE(wxFileExists(InFolder(wxString::Format("clip%d.MPG", n)))) << n;
}

} // namespace
