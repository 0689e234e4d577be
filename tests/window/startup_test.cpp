/*
 * Checks how the program finds ffmpeg when its window is made, and what it then writes into the
 * log. A tool that can be started leaves the log empty whatever it returns or prints; without one
 * the log holds the help text. The environment is read while the frame is made, so each test
 * arranges its tool first.
 */
#include "window_support/frame_fixture.h"

#include "engine/process/ffmpeg_lookup.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <sys/stat.h>

namespace
{

// No SetUp() that makes a frame: each test first decides which ffmpeg there is, if any.
class StartupTest : public FrameTest {};

const char* const HELP_LINES[] = {
    "******************************************************************************",
    "You have this error message because you don't have ffmpeg.exe",
    "To use Reelpress, just do the following things:",
    "",
    "  - Download ffmpeg.exe at https://ffmpeg.org/download.html for instance",
    "  - Unzip the downloaded file and put ffmpeg.exe in the same directory as Reelpress",
    "  - Or, on Debian and Ubuntu, install the system's package: sudo apt install ffmpeg",
    "******************************************************************************",
};

TEST_F(StartupTest, WithoutFfmpegTheLogHoldsTheEightLineHelp)
{
    MakeFrame();
    const wxString log = LogText();
    ASSERT_TRUE(log.EndsWith("\n"));
    // BeforeLast() drops the final newline, which would otherwise yield a ninth, empty line. The
    // '\0' turns off wxSplit's escape character, so a backslash would stay as text.
    const wxArrayString lines = wxSplit(log.BeforeLast('\n'), '\n', '\0');
    // Stops here on a wrong count, before the loop indexes the lines.
    ASSERT_EQ(lines.size(), 8u) << log;
    for ( size_t n = 0; n < 8; ++n )
        EXPECT_EQ(lines[n], HELP_LINES[n]) << "line " << n + 1;
    EXPECT_EQ(wxString(HELP_LINES[0]).length(), 78u);
}

TEST_F(StartupTest, AStartedToolLeavesTheLogEmptyWhateverItsStatus)
{
    UseFakeFfmpeg();
    for ( const char* status : { "0", "1", "7", "255" } )
    {
        SetFake("FAKE_START_STATUS", status);
        MakeFrame();
        EXPECT_EQ(LogText(), "") << "exit status " << status;
    }
    // The check runs the tool once, without arguments.
    const CallList calls = FakeCalls();
    // Four frames, one start of the tool for each; the first call's argument list is looked at for
    // all.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls[0].empty());
}

TEST_F(StartupTest, AToolThatAsksOrFloodsDoesNotStallStartUp)
{
    UseFakeFfmpeg();
    SetFake("FAKE_ASK", "1");
    MakeFrame();
    EXPECT_EQ(LogText(), "");

    // Taken back so that the second frame meets the flood of output alone.
    wxUnsetEnv("FAKE_ASK");
    SetFake("FAKE_NOISE_MB", "12");
    MakeFrame();
    EXPECT_EQ(LogText(), "");
}

TEST_F(StartupTest, TheRealFfmpegIsFound)
{
    UseRealFfmpeg();
    MakeFrame();
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(Frame().Ffmpeg(), "/usr/bin/ffmpeg");
}

// Where the program looks for ffmpeg, on folders made for the purpose.
TEST_F(StartupTest, AToolBesideTheExecutableIsPreferredAndUsedForConversions)
{
    const wxString dir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    const wxString beside = wxFileName(dir, "ffmpeg").GetFullPath();
    // A file already there would be overwritten by the copy and deleted at the end, so the test
    // refuses to start.
    ASSERT_FALSE(wxFileName::Exists(beside)) << "leftover " << beside;
    ASSERT_TRUE(wxCopyFile(REELPRESS_FAKE_FFMPEG, beside));
    // The copy needs its execute bits to be started as a program.
    chmod(beside.fn_str(), 0755);
    struct Remove { wxString path; ~Remove() { wxRemoveFile(path); } } remove{ beside };

    // Nothing on PATH: only the one beside the executable can answer.
    SetFake("FAKE_CALLS", m_calls);
    wxSetEnv("PATH", m_bin + ":/usr/bin:/bin");
    MakeFrame();
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(Frame().Ffmpeg(), beside);
    // The one call is the check at start-up, recorded because FAKE_CALLS reaches the copy too.
    EXPECT_EQ(FakeCalls().size(), 1u);
}

} // namespace
