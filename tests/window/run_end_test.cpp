// The end of a run is seen: the title shows the progress while it goes on,
// and a run that ends behind another window sends one desktop notification,
// on a bus of the test's own with dbusmock's notification daemon on it.
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"
#include "window_support/private_bus.h"

#include "engine/texts/log_texts.h"
#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/regex.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{

class RunEndTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        ASSERT_TRUE(m_bus.IsOk());
        m_addresses.reset(new BusAddresses(m_bus.Address()));
        SetFake("FAKE_FAIL_ON", "broken");
        m_hold = m_tmp.File("hold");
        SetFake("FAKE_WAIT_WHILE", m_hold);
    }

    void TearDown() override
    {
        if ( m_other )
            m_other->Destroy();
        FrameTest::TearDown();
        m_addresses.reset();
    }

    // Three clips, the second of which fails, in a frame that is active
    // or behind another window.
    void MakeFrameWithClips(bool active)
    {
        Put("a.MOV", 2048);
        Put("b-broken.MOV", 2048);
        Put("c.MOV", 2048);
        MakeFrame();
        ASSERT_TRUE(RunLoopUntil([this] { return Frame().IsActive(); }, 20000));
        if ( !active )
        {
            // Under no window manager the window shown last has the focus.
            m_other = new wxFrame(nullptr, wxID_ANY, "Another program");
            m_other->Show();
            m_other->Raise();
            ASSERT_TRUE(RunLoopUntil([this] { return !Frame().IsActive(); }, 20000));
        }
        wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(InFolder("a.MOV")));
    }

    // Lets the event loop run a while: long enough for an answer of the
    // bus that is on its way.
    void Settle()
    {
        wxStopWatch clock;
        RunLoopUntil([&] { return clock.Time() > 500; });
    }

    PrivateBus m_bus;
    std::unique_ptr<BusAddresses> m_addresses;
    wxString m_hold;
    wxFrame* m_other = nullptr;
};

TEST_F(RunEndTest, TheTitleShowsTheProgressWhileTheRunGoesOn)
{
    MakeFrameWithClips(true);
    EXPECT_EQ(Frame().GetTitle(), "Reelpress 1.2");
    WriteFile(m_hold, 1);
    Command(ID_Convert);
    const wxRegEx progress(wxString::FromUTF8("^[0-9]{1,3}% \xc2\xb7 Reelpress 1\\.2$"));
    EXPECT_TRUE(RunLoopUntil([&] { return progress.Matches(Frame().GetTitle()); }))
        << Frame().GetTitle();
    wxRemoveFile(m_hold);
    WaitForRun();
    EXPECT_EQ(Frame().GetTitle(), "Reelpress 1.2");
}

TEST_F(RunEndTest, ARunThatEndsBehindAnotherWindowSendsOneNotification)
{
    ASSERT_TRUE(m_bus.StartMock("notification_daemon", "org.freedesktop.Notifications"));
    MakeFrameWithClips(false);
    Convert();
    EXPECT_TRUE(RunLoopUntil([this] { return !m_bus.Notifications().empty(); }));
    Settle();
    EXPECT_EQ(m_bus.Notifications(),
              std::vector<std::string>{ "Reelpress: 2 clips converted, 1 failed" });
}

TEST_F(RunEndTest, ARunThatEndsInTheActiveWindowSendsNone)
{
    ASSERT_TRUE(m_bus.StartMock("notification_daemon", "org.freedesktop.Notifications"));
    MakeFrameWithClips(true);
    Convert();
    Settle();
    EXPECT_EQ(m_bus.Notifications(), std::vector<std::string>());
}

TEST_F(RunEndTest, WithoutANotificationServiceNothingIsSentAndNothingFails)
{
    // A bus with no such service on it, and no bus at all.
    for ( const std::string& address : { m_bus.Address(), NoBusAddress() } )
    {
        SCOPED_TRACE(address);
        BusAddresses here(address);
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_folder);
        MakeFrameWithClips(false);
        Frame().Log()->Clear();
        Convert();
        Settle();
        EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 1 errors\n")) << LogText();
        m_other->Destroy();
        m_other = nullptr;
    }
}

TEST(RunEndNotificationText, TheCountsOfTheRun)
{
    EXPECT_EQ(RunEndNotificationText(31, 1), "31 clips converted, 1 failed");
    EXPECT_EQ(RunEndNotificationText(1, 0), "1 clip converted, 0 failed");
    EXPECT_EQ(RunEndNotificationText(0, 2), "0 clips converted, 2 failed");
}

} // namespace
