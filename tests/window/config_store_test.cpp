#include "window_support/frame_fixture.h"

#include "engine/settings/config_store.h"
#include "engine/plan/start_folder.h"
#include "window/window_place.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string.h>

#include <fstream>
#include <functional>
#include <string>

namespace
{

// The store of a test of its own.
class ConfigStoreFileTest : public OwnSettingsFrameTest
{
protected:
    void SetUp() override
    {
        OwnSettingsFrameTest::SetUp();
        m_folder = m_tmp.File("remembered");
        wxFileName::Mkdir(m_folder);
    }

    void TearDown() override
    {
        OwnSettingsFrameTest::TearDown();
        TakeConfigStoreMessages();
    }

    // Between two runs of the program, the file is changed by hand. The
    // running store is saved first, so that it does not write over it.
    void WhileNotRunning(const std::function<void()>& change)
    {
        DestroyFrame();
        wxTheApp->ProcessIdle();
        m_settings->Restart();
        change();
        m_settings->Restart();
    }

    static void WriteRaw(const wxString& path, const std::string& bytes)
    {
        std::ofstream out(path.fn_str(), std::ios::binary);
        out << bytes;
    }

    // A folder a store remembers as the last selection's.
    wxString m_folder;
};

// What the store tells of its file is the log's first line, once in a run
// of the program; what becomes of the file is the engine's
// (tests/engine/settings/settings_file_test.cpp).
TEST_F(ConfigStoreFileTest, ADamagedFileIsToldInTheLogOnce)
{
    const wxString store = ConfigStorePath();
    WhileNotRunning([&] { WriteRaw(store, "[Selection]\n=x\n"); });
    MakeFrame();
    EXPECT_EQ(LogText(), "The settings file " + store + " was damaged: it was moved aside as " +
                             store + ".bad, and the defaults are used\n");
    // The next window of the same run does not say it again.
    MakeFrame();
    EXPECT_EQ(LogText(), "");
    Restart();
    EXPECT_EQ(LogText(), "");
}

TEST_F(ConfigStoreFileTest, WindowNumbersThatDoNotFitAreLeftOutAndTheRestIsUsed)
{
    auto open = [this](const std::string& lines) {
        WhileNotRunning([&] {
            WriteRaw(ConfigStorePath(), "[Persistent_Options/Window/MainFrame]\n" + lines);
        });
        MyFrame* frame = new MyFrame("Reelpress 1.2", wxSize(830, 300));
        PlaceOnScreen(frame);
        const wxRect rect = frame->GetRect();
        const bool maximized = frame->IsMaximized();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        EXPECT_FALSE(maximized) << lines;
        return rect;
    };
    const wxRect plain = open("");

    // The toolkit's own reading stops on an assertion at the first of
    // these (which the test program fails on) and puts up a warning for a
    // flag that is neither 0 nor 1.
    // A size is taken only whole: with its width left out, the height
    // beside it goes unused too.
    const char* const unfit[] = {
        "w=3000000000\n", "w=-3000000000\n", "w=99999999999999999999\n", "w=100000\n",
        "w=abc\n", "w=1e3\n", "w=0x300\n", "w=\n", "w=12abc\n",
    };
    for ( const char* line : unfit )
        EXPECT_EQ(open(std::string(line) + "h=420\n").GetSize(), plain.GetSize()) << line;
    for ( const char* flag : { "Maximized=7\n", "Maximized=-1\n", "Iconized=2\n" } )
        EXPECT_EQ(open(flag).GetSize(), plain.GetSize()) << flag;

    // What fits is used, whatever sits beside it.
    EXPECT_EQ(open("x=3000000000\ny=-99999999999999999999\nw=1000\nh= 420 \nMaximized=5\n")
                  .GetSize(),
              wxSize(1000, 420));
    EXPECT_EQ(TakeConfigStoreMessages(), "");
}

TEST_F(ConfigStoreFileTest, AStoreThatCannotBeSavedIsToldInTheLogOnce)
{
    const wxString store = ConfigStorePath();
    WhileNotRunning([&] { wxFileName::Mkdir(store, 0700, wxPATH_MKDIR_FULL); });
    MakeFrame();
    EXPECT_EQ(LogText(), "Settings cannot be saved: " + store + ": " + strerror(EISDIR) + "\n");
    // Saved again, also as the window closes: not told again.
    RememberSelectionFolder(m_folder);
    DestroyFrame();
    SaveConfigStore();
    EXPECT_EQ(TakeConfigStoreMessages(), "");
    EXPECT_TRUE(wxDirExists(store));
    wxFileName::Rmdir(store);
}

} // namespace
