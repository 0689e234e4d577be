// A full output volume holds the run and the window asks: its question, its
// buttons and the free space it shows afresh while it is open; Continue lets
// the run go on, Stop ends it. What the run does meanwhile and after is the
// engine's, tested without a window (tests/engine/run/disk_full_test.cpp).
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <functional>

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

TEST_F(DiskFullTest, TheQuestionShowsTheFreeSpaceAfreshAndContinueLetsTheRunGoOn)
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
    bool fieldRefreshed = false;
    wxTEST_DIALOG(Convert(), ExpectDiskFull(wxID_YES, seen, [&] {
        // The free space is shown afresh while the question is open.
        Frame().SetStatusText("", 2);
        fieldRefreshed = RunLoopUntil([this] { return StatusText(2) != ""; }, 10000);
        wxRemoveFile(m_full);
    }));

    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.message, QUESTION);
    // With the letters that take them from the keyboard underlined.
    EXPECT_EQ(seen.yes, "_Continue");
    EXPECT_EQ(seen.no, "_Stop");
    EXPECT_EQ(seen.escapeId, wxID_NO);
    EXPECT_TRUE(fieldRefreshed);
    const wxString log = LogBeforeSummary();
    EXPECT_EQ(log.Find("Error"), wxNOT_FOUND) << log;
    EXPECT_TRUE(log.EndsWith("4 files processed. 0 errors\n")) << log;
}

TEST_F(DiskFullTest, StopEndsTheRun)
{
    Put("a.MOV", 8192);
    Put("b.MOV", 8192);
    MakeFrame();
    Frame().SetJobs(1);
    SelectExtension(InFolder("a.MOV"));
    SelectDelete(true);

    SeenDiskQuestion seen;
    wxTEST_DIALOG(Convert(), ExpectDiskFull(wxID_NO, seen, nullptr));
    EXPECT_EQ(seen.shown, 1);
    // The file failed; the next one never started.
    EXPECT_TRUE(LogBeforeSummary().EndsWith(
        "Run stopped: 0 files converted, 1 failed, 0 stopped midway, 1 not started\n"))
        << LogText();
    EXPECT_TRUE(wxFileExists(InFolder("a.MOV")) && wxFileExists(InFolder("b.MOV")));
}

} // namespace
