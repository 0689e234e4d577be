// The machine stays awake while a run converts: logind's sleep lock, or the
// desktop portal's where logind is not there, taken at the start and given
// back at the end, at Stop and while paused; a run without either goes on
// and says so once. Each test has a bus of its own with dbusmock's
// stand-ins on it; the killed program is the acceptance suite's
// (long_run.sh).
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"
#include "window_support/private_bus.h"

#include "engine/texts/log_texts.h"
#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{

const std::vector<std::string> LOCK = { "sleep Reelpress Converting video clips block" };

class SleepLockTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        ASSERT_TRUE(m_bus.IsOk());
        m_addresses.reset(new BusAddresses(m_bus.Address()));
        m_hold = m_tmp.File("hold");
        SetFake("FAKE_WAIT_WHILE", m_hold);
    }

    void TearDown() override
    {
        FrameTest::TearDown();
        m_addresses.reset();
    }

    // A folder run of count clips, each held in ffmpeg until Let() is called.
    void StartHeldRun(int count)
    {
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_folder);
        for ( int n = 1; n <= count; ++n )
            Put(wxString::Format("clip%d.MOV", n), 2048);
        WriteFile(m_hold, 1);
        MakeFrame();
        Frame().SetJobs(1);
        wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(InFolder("clip1.MOV")));
        Frame().Log()->Clear();
        Command(ID_Convert);
    }

    void Let()
    {
        wxRemoveFile(m_hold);
    }

    bool LockIs(const std::vector<std::string>& held)
    {
        return RunLoopUntil([&] { return m_bus.Inhibitors() == held; }, 20000);
    }

    PrivateBus m_bus;
    std::unique_ptr<BusAddresses> m_addresses;
    wxString m_hold;
};

TEST_F(SleepLockTest, LogindsLockIsHeldWhileTheRunConvertsAndNotWhileItIsPaused)
{
    ASSERT_TRUE(m_bus.StartMock("logind", "org.freedesktop.login1"));
    EXPECT_EQ(m_bus.Inhibitors(), std::vector<std::string>());

    StartHeldRun(2);
    EXPECT_TRUE(LockIs(LOCK));
    Command(ID_Pause);
    EXPECT_TRUE(LockIs({}));
    Command(ID_Pause);
    EXPECT_TRUE(LockIs(LOCK));
    Let();
    WaitForRun();
    EXPECT_TRUE(LockIs({}));
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();

    // Stopped, the run gives it back as well.
    StartHeldRun(2);
    EXPECT_TRUE(LockIs(LOCK));
    Command(ID_Stop);
    WaitForRun();
    EXPECT_TRUE(LockIs({}));
    EXPECT_EQ(LogText().Find(SLEEP_NOT_HELD), wxNOT_FOUND) << LogText();
}

TEST_F(SleepLockTest, ThePortalHoldsOffSuspendWhereLogindIsNotThere)
{
    const char* const PORTAL = "org.freedesktop.portal.Desktop";
    const char* const DESKTOP = "/org/freedesktop/portal/desktop";
    const char* const REQUEST = "/org/freedesktop/portal/desktop/request/1/reelpress";
    ASSERT_TRUE(m_bus.StartObject(PORTAL, DESKTOP, "org.freedesktop.portal.Inhibit"));
    GVariant* added = m_bus.Call(
        PORTAL, DESKTOP, "org.freedesktop.DBus.Mock", "AddMethod",
        g_variant_new("(sssss)", "org.freedesktop.portal.Inhibit", "Inhibit", "sua{sv}", "o",
                      (std::string("ret = dbus.ObjectPath('") + REQUEST + "')").c_str()),
        nullptr);
    ASSERT_NE(added, nullptr);
    g_variant_unref(added);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    GVariantBuilder methods;
    g_variant_builder_init(&methods, G_VARIANT_TYPE("a(ssss)"));
    g_variant_builder_add(&methods, "(ssss)", "Close", "", "", "");
    added = m_bus.Call(PORTAL, DESKTOP, "org.freedesktop.DBus.Mock", "AddObject",
                       g_variant_new("(ssa{sv}a(ssss))", REQUEST, "org.freedesktop.portal.Request",
                                     &properties, &methods),
                       nullptr);
    ASSERT_NE(added, nullptr);
    g_variant_unref(added);

    StartHeldRun(1);
    EXPECT_TRUE(RunLoopUntil([&] { return m_bus.MethodCalls(PORTAL, DESKTOP, "Inhibit").size() == 1; }));
    // No parent window, suspending alone (4), and why.
    EXPECT_EQ(m_bus.MethodCalls(PORTAL, DESKTOP, "Inhibit"),
              std::vector<std::string>{ "[<''>, <uint32 4>, <{'reason': <'Converting video clips'>}>]" });
    EXPECT_EQ(m_bus.MethodCalls(PORTAL, REQUEST, "Close").size(), 0u);
    Let();
    WaitForRun();
    EXPECT_TRUE(RunLoopUntil([&] { return m_bus.MethodCalls(PORTAL, REQUEST, "Close").size() == 1; }));
    EXPECT_EQ(LogText().Find(SLEEP_NOT_HELD), wxNOT_FOUND) << LogText();
}

TEST_F(SleepLockTest, WithoutEitherServiceTheRunGoesOnAndSaysSoOnce)
{
    // A bus with neither service on it, and no bus at all.
    for ( const std::string& address : { m_bus.Address(), NoBusAddress() } )
    {
        SCOPED_TRACE(address);
        BusAddresses here(address);
        StartHeldRun(2);
        EXPECT_TRUE(RunLoopUntil([this] { return LogText().Find(SLEEP_NOT_HELD) != wxNOT_FOUND; }));
        // Paused and let go on, it asks again, and says nothing more.
        Command(ID_Pause);
        Command(ID_Pause);
        Let();
        WaitForRun();
        wxString log = LogText();
        EXPECT_EQ(log.Replace(SLEEP_NOT_HELD, ""), 1u) << LogText();
        EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
    }
}

} // namespace
