#include "window_support/frame_fixture.h"
#include "engine_support/private_settings.h"

#include "engine/config_store.h"
#include "engine/start_folder.h"
#include "window/window_place.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace
{

// The store of a test of its own, and a look at what the store's folder
// holds.
class ConfigStoreFileTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        m_settings.reset(new PrivateSettings(m_tmp.File("settings")));
        m_folder = m_tmp.File("remembered");
        wxFileName::Mkdir(m_folder);
    }

    void TearDown() override
    {
        FrameTest::TearDown();
        m_settings.reset();
        TakeConfigStoreMessages();
    }

    // The program ends and starts again on the same configuration.
    void Restart()
    {
        DestroyFrame();
        m_settings->Restart();
        MakeFrame();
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

    // Every name under root, with its kind, as relative paths.
    static std::set<wxString> Listing(const wxString& root)
    {
        std::set<wxString> names;
        wxArrayString all;
        wxDir::GetAllFiles(root, &all, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for ( const wxString& path : all )
            names.insert(path.Mid(root.length()));
        return names;
    }

    std::unique_ptr<PrivateSettings> m_settings;
    // A folder a store remembers as the last selection's.
    wxString m_folder;
};

TEST_F(ConfigStoreFileTest, ADamagedFileIsMovedAsideTheDefaultsAreUsedAndTheLogSaysSoOnce)
{
    const std::string remembered =
        "[Selection]\nLastFolder=" + std::string(m_folder.utf8_str()) + "\n";
    std::mt19937 random(1);
    std::string noise(1000000, '\0');
    for ( char& c : noise )
        c = static_cast<char>(random());
    // Over a megabyte of lines that would each be fine.
    std::string huge = remembered + "[Many]\n";
    for ( int n = 0; huge.size() <= MAX_SETTINGS_BYTES; ++n )
        huge += "key" + std::to_string(n) + "=" + std::string(60, 'v') + "\n";

    struct Case { const char* what; std::string text; };
    const Case cases[] = {
        { "an empty key", remembered + "=x\n" },
        { "a line that is no setting", remembered + "just words\n" },
        { "a key given twice", remembered + "LastFolder=/tmp\n" },
        { "a group given twice", remembered + "[Selection]\n" },
        { "an escape the toolkit does not write", remembered + "x=a\\qb\n" },
        { "a backslash that ends the file", remembered + "x=ab\\" },
        { "bytes that are not UTF-8", remembered + "x=caf\xe9\n" },
        { "a NUL", remembered + std::string("x=a\0b\n", 6) },
        { "random bytes", noise },
        { "over a megabyte", huge },
    };
    const wxString store = ConfigStorePath();
    const wxString bad = store + ".bad";
    const wxString folder = wxFileName(store).GetPath();
    for ( const Case& c : cases )
    {
        WhileNotRunning([&] {
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
            wxFileName::Mkdir(folder);
            WriteRaw(store, c.text);
        });
        MakeFrame();
        EXPECT_EQ(LogText(), "The settings file " + store + " was damaged: it was moved aside as " +
                                 bad + ", and the defaults are used\n")
            << c.what;
        EXPECT_TRUE(ReadFile(bad) == c.text) << c.what;
        EXPECT_FALSE(wxFileName::Exists(store, wxFILE_EXISTS_ANY)) << c.what;
        EXPECT_NE(DialogStartFolder(), m_folder) << c.what;

        // Said once: the next window of the same run does not say it again.
        MakeFrame();
        EXPECT_EQ(LogText(), "") << c.what;

        // The store works on: it is saved afresh, and read back.
        RememberSelectionFolder(m_folder);
        EXPECT_TRUE(IsSettingsText(ReadFile(store))) << c.what;
        EXPECT_EQ(Listing(folder), (std::set<wxString>{ "/reelpress.conf", "/reelpress.conf.bad" }))
            << c.what;
        Restart();
        EXPECT_EQ(LogText(), "") << c.what;
        EXPECT_EQ(DialogStartFolder(), m_folder) << c.what;
    }

    // An earlier damaged file is never replaced by a later one.
    WhileNotRunning([&] { WriteRaw(store, "=again\n"); });
    MakeFrame();
    EXPECT_EQ(LogText(), "The settings file " + store + " was damaged: it was moved aside as " +
                             bad + ".1, and the defaults are used\n");
    EXPECT_EQ(ReadFile(bad + ".1"), "=again\n");
    EXPECT_TRUE(ReadFile(bad) == cases[WXSIZEOF(cases) - 1].text);
}

TEST_F(ConfigStoreFileTest, ASettingsFileThatIsALinkIsWrittenWhereItPoints)
{
    const wxString store = ConfigStorePath();
    const wxString kept = m_tmp.File("dotfiles-reelpress.conf");
    WhileNotRunning([&] {
        WriteRaw(kept, "");
        wxFileName::Mkdir(wxFileName(store).GetPath(), 0700, wxPATH_MKDIR_FULL);
        ASSERT_EQ(symlink(kept.fn_str(), store.fn_str()), 0);
    });
    MakeFrame();
    RememberSelectionFolder(m_folder);
    EXPECT_EQ(LogText(), "");
    EXPECT_TRUE(wxFileName::Exists(store, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_NE(wxString::FromUTF8(ReadFile(kept)).Find(m_folder), wxNOT_FOUND);

    // Damaged, the link is moved aside, and what it points to stays as it
    // was: the store then has a file of its own.
    WhileNotRunning([&] { WriteRaw(kept, "=x\n"); });
    MakeFrame();
    EXPECT_EQ(LogText(), "The settings file " + store + " was damaged: it was moved aside as " +
                             store + ".bad, and the defaults are used\n");
    RememberSelectionFolder(m_tmp.Path());
    EXPECT_EQ(ReadFile(kept), "=x\n");
    EXPECT_TRUE(wxFileName::Exists(store + ".bad", wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_TRUE(wxFileName::Exists(store, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_NE(wxString::FromUTF8(ReadFile(store)).Find(m_tmp.Path()), wxNOT_FOUND);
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

TEST_F(ConfigStoreFileTest, AStoreThatCannotBeSavedIsToldOnceAndLeavesNothingBehind)
{
    const wxString root = m_tmp.File("unsaveable");
    const wxString plainFile = m_tmp.File("a-file");
    WriteFile(plainFile, 10);
    struct Case
    {
        const char* what;
        wxString config;     // XDG_CONFIG_HOME; empty: not set
        wxString home;
        bool folderInPlace;  // a folder where the file should be
        wxString told;       // the folder or file the message names
        int error;
    };
    const Case cases[] = {
        { "a folder in the file's place", root + "/config", root + "/home", true,
          root + "/config/reelpress/reelpress.conf", EISDIR },
        { "a configuration folder under a plain file", plainFile + "/config", root + "/home",
          false, plainFile + "/config/reelpress", ENOTDIR },
        { "a home folder that is not there", wxString(), root + "/gone", false,
          root + "/gone/.config/reelpress", ENOENT },
        { "a home folder under a plain file", wxString(), plainFile + "/home", false,
          plainFile + "/home/.config/reelpress", ENOTDIR },
    };
    for ( const Case& c : cases )
    {
        std::set<wxString> before;
        WhileNotRunning([&] {
            wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
            wxFileName::Mkdir(root);
            wxFileName::Mkdir(root + "/home");
            if ( c.config.empty() )
                wxUnsetEnv("XDG_CONFIG_HOME");
            else
                wxSetEnv("XDG_CONFIG_HOME", c.config);
            wxSetEnv("HOME", c.home);
            if ( c.folderInPlace )
                wxFileName::Mkdir(ConfigStorePath(), 0700, wxPATH_MKDIR_FULL);
            before = Listing(root);
        });
        MakeFrame();
        EXPECT_EQ(LogText(), "Settings cannot be saved: " + c.told + ": " + strerror(c.error) + "\n")
            << c.what;
        EXPECT_EQ(DialogStartFolder(), wxGetHomeDir()) << c.what;

        // Saved again and again, also as the window closes: not told again,
        // and nothing is left of the attempts.
        RememberSelectionFolder(m_folder);
        RememberSelectionFolder(m_tmp.Path());
        DestroyFrame();
        SaveConfigStore();
        EXPECT_EQ(TakeConfigStoreMessages(), "") << c.what;
        EXPECT_EQ(Listing(root), before) << c.what;
        EXPECT_TRUE(wxFileName::FileExists(plainFile)) << c.what;
        // What it remembers holds for this run.
        EXPECT_EQ(DialogStartFolder(), m_tmp.Path()) << c.what;
    }
    wxSetEnv("XDG_CONFIG_HOME", m_settings->ConfigDir());
    wxSetEnv("HOME", m_settings->HomeDir());
}

} // namespace
