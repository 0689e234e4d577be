// A full output volume holds the run and asks: Continue tries the file again
// once space is made, Stop ends the run. Through the real frame, with the
// fake ffmpeg failing as ffmpeg does on a full volume; a real full volume
// is the acceptance suite's (faults.sh).
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <map>

namespace
{

const char* const QUESTION =
    "The disk that holds the outputs is full. Free some space, then Continue, or Stop the run.";

class DiskFullTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        m_full = m_tmp.File("volume-full");
        WriteFile(m_full, 1);
        SetFake("FAKE_NO_SPACE_WHILE", m_full);
    }

    void SelectExtension(const wxString& path)
    {
        wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(path));
        Frame().Log()->Clear();
        wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_calls);
    }

    // Every name in the folder, hidden ones too, with its size.
    std::map<wxString, wxULongLong> FolderState()
    {
        std::map<wxString, wxULongLong> state;
        wxArrayString files;
        wxDir::GetAllFiles(m_folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        for ( const wxString& file : files )
            state[wxFileName(file).GetFullName()] = wxFileName::GetSize(file);
        return state;
    }

    // The inputs of the conversions started so far, in name order: side by
    // side, they start in either order.
    std::vector<wxString> Converted()
    {
        std::vector<wxString> inputs;
        for ( const auto& call : FakeCalls() )
            if ( call.size() > 2 && call[0] == "-i" )
                inputs.push_back(wxFileName(wxString::FromUTF8(call[1].c_str())).GetFullName());
        std::sort(inputs.begin(), inputs.end());
        return inputs;
    }

    wxString m_full;
};

struct SeenDiskQuestion
{
    wxString message;
    wxString caption;
    wxString yes, no;
    int escapeId = 0;
    int shown = 0;
};

// Answers the question about the full disk, after whatever the user does
// while it is open.
class ExpectDiskFull : public wxExpectModal<wxMessageDialog>
{
public:
    ExpectDiskFull(int answer, SeenDiskQuestion& seen, std::function<void()> meanwhile)
        : wxExpectModal<wxMessageDialog>(answer), m_seen(seen), m_meanwhile(meanwhile) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        m_seen.message = dlg->GetMessage();
        m_seen.caption = dlg->GetTitle();
        m_seen.yes = dlg->GetYesLabel();
        m_seen.no = dlg->GetNoLabel();
        m_seen.escapeId = dlg->GetEscapeId();
        ++m_seen.shown;
        if ( m_meanwhile )
            m_meanwhile();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dlg);
    }

private:
    SeenDiskQuestion& m_seen;
    std::function<void()> m_meanwhile;
};

TEST_F(DiskFullTest, ContinueAfterSpaceIsMadeTriesTheFileAgainAndTheRunGoesOn)
{
    // Side by side: b is under way when a finds the volume full.
    Put("a-full.MOV", 8192);
    Put("b-slow.MOV", 8192);
    Put("c.MOV", 8192);
    Put("d.MOV", 8192);
    SetFake("FAKE_NO_SPACE_ON", "full");
    SetFake("FAKE_SLOW_ON", "slow");
    SetFake("FAKE_SLOW_SECONDS", "1");
    MakeFrame();
    Frame().SetJobs(2);
    SelectExtension(InFolder("c.MOV"));
    SelectDelete(true);

    SeenDiskQuestion seen;
    std::vector<wxString> startedMeanwhile;
    bool fieldRefreshed = false;
    wxTEST_DIALOG(Convert(), ExpectDiskFull(wxID_YES, seen, [&] {
        // What runs finishes as it would; nothing further starts.
        EXPECT_TRUE(RunLoopUntil([this] { return wxFileExists(InFolder("b-slow.MPG")); }, 20000));
        startedMeanwhile = Converted();
        // The free space is shown afresh while the question is open.
        Frame().SetStatusText("", 2);
        fieldRefreshed = RunLoopUntil([this] { return StatusText(2) != ""; }, 10000);
        EXPECT_TRUE(wxFileExists(InFolder("a-full.MOV")));
        wxRemoveFile(m_full);
    }));

    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.message, QUESTION);
    // With the letters that take them from the keyboard underlined.
    EXPECT_EQ(seen.yes, "_Continue");
    EXPECT_EQ(seen.no, "_Stop");
    EXPECT_EQ(seen.escapeId, wxID_NO);
    EXPECT_EQ(startedMeanwhile, (std::vector<wxString>{ "a-full.MOV", "b-slow.MOV" }));
    EXPECT_TRUE(fieldRefreshed);
    // Once in the log, as its last attempt went; then the others in order.
    const wxString log = LogBeforeSummary();
    EXPECT_EQ(log.Freq('\n'), 9u) << log;
    EXPECT_TRUE(log.StartsWith("Convert " + InFolder("a-full.MOV") + " -> a-full.MPG (qscale 4) \t"))
        << log;
    EXPECT_NE(log.Find("Done\nFile " + InFolder("a-full.MOV") + " deleted\nConvert " +
                       InFolder("b-slow.MOV")),
              wxNOT_FOUND) << log;
    EXPECT_EQ(log.Find("Error"), wxNOT_FOUND) << log;
    EXPECT_TRUE(log.EndsWith("4 files processed. 0 errors\n")) << log;
    EXPECT_EQ(Converted(), (std::vector<wxString>{ "a-full.MOV", "a-full.MOV", "b-slow.MOV",
                                                   "c.MOV", "d.MOV" }));
    std::map<wxString, wxULongLong> want;
    for ( const char* name : { "a-full.MPG", "b-slow.MPG", "c.MPG", "d.MPG" } )
        want[name] = 4096;
    // The hidden index of the outputs, beside them, besides.
    std::map<wxString, wxULongLong> state = FolderState();
    EXPECT_EQ(state.erase(".reelpress-outputs"), 1u);
    EXPECT_EQ(state, want);
}

TEST_F(DiskFullTest, StopEndsTheRunWithTheFileFailedAndEveryInputKept)
{
    Put("a.MOV", 8192);
    Put("b.MOV", 8192);
    MakeFrame();
    Frame().SetJobs(1);
    SelectExtension(InFolder("a.MOV"));
    SelectDelete(true);
    const auto before = FolderState();

    SeenDiskQuestion seen;
    wxTEST_DIALOG(Convert(), ExpectDiskFull(wxID_NO, seen, nullptr));
    EXPECT_EQ(seen.shown, 1);
    // The file failed, for ffmpeg's reason; the next one never started.
    const wxArrayString lines = wxSplit(LogBeforeSummary(), '\n', '\0');
    ASSERT_EQ(lines.size(), 5u) << LogText();
    EXPECT_EQ(lines[0], "Convert " + InFolder("a.MOV") + " -> a.MPG (qscale 4) ");
    EXPECT_EQ(lines[1], "*********** Error executing ffmpeg");
    EXPECT_TRUE(lines[2].StartsWith("            ")) << lines[2];
    EXPECT_TRUE(lines[2].EndsWith(": No space left on device")) << lines[2];
    EXPECT_EQ(lines[3], "Run stopped: 0 files converted, 1 failed, 0 stopped midway, 1 not started");
    // The summary gives it the same reason.
    EXPECT_TRUE(Summary().Contains("    " + InFolder("a.MOV") + ": " + lines[2].Mid(12) + "\n"))
        << Summary();
    EXPECT_EQ(Converted(), (std::vector<wxString>{ "a.MOV" }));
    EXPECT_EQ(FolderState(), before);
}

} // namespace
