// The configuration store's file on the disk: a damaged one moved aside, a
// link written where it points, a store that cannot be saved told once,
// and a save that replaces the file in one step or leaves it as it was.
// What the window's log makes of the messages is the window's tests'.
#include "engine_support/files.h"
#include "engine_support/private_settings.h"

#include "engine/settings/config_store.h"
#include "engine/plan/start_folder.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace
{

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings.reset(new PrivateSettings(m_tmp.File("settings")));
        m_folder = m_tmp.File("remembered");
        wxFileName::Mkdir(m_folder);
    }

    void TearDown() override
    {
        m_settings.reset();
        TakeConfigStoreMessages();
    }

    // Between two runs of the program, the file is changed by hand; the
    // program then starts on it, and what its store tells is handed back.
    wxString StartAfter(const std::function<void()>& change)
    {
        m_settings->Restart();
        TakeConfigStoreMessages();
        change();
        m_settings->Restart();
        return TakeConfigStoreMessages();
    }

    // The program ends and starts again on the same configuration.
    wxString Restart()
    {
        m_settings->Restart();
        return TakeConfigStoreMessages();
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

    TempDir m_tmp;
    std::unique_ptr<PrivateSettings> m_settings;
    // A folder a store remembers as the last selection's.
    wxString m_folder;
};

TEST_F(SettingsFileTest, ADamagedFileIsMovedAsideTheDefaultsAreUsedAndItIsToldOnce)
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
        const wxString told = StartAfter([&] {
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
            wxFileName::Mkdir(folder);
            WriteRaw(store, c.text);
        });
        EXPECT_EQ(told, "The settings file " + store + " was damaged: it was moved aside as " +
                            bad + ", and the defaults are used\n")
            << c.what;
        EXPECT_TRUE(ReadFile(bad) == c.text) << c.what;
        EXPECT_FALSE(wxFileName::Exists(store, wxFILE_EXISTS_ANY)) << c.what;
        EXPECT_NE(DialogStartFolder(), m_folder) << c.what;
        // Told once.
        EXPECT_EQ(TakeConfigStoreMessages(), "") << c.what;

        // The store works on: it is saved afresh, and read back.
        RememberSelectionFolder(m_folder);
        EXPECT_TRUE(IsSettingsText(ReadFile(store))) << c.what;
        EXPECT_EQ(Listing(folder), (std::set<wxString>{ "/reelpress.conf", "/reelpress.conf.bad" }))
            << c.what;
        EXPECT_EQ(Restart(), "") << c.what;
        EXPECT_EQ(DialogStartFolder(), m_folder) << c.what;
    }

    // An earlier damaged file is never replaced by a later one.
    EXPECT_EQ(StartAfter([&] { WriteRaw(store, "=again\n"); }),
              "The settings file " + store + " was damaged: it was moved aside as " + bad +
                  ".1, and the defaults are used\n");
    EXPECT_EQ(ReadFile(bad + ".1"), "=again\n");
    EXPECT_TRUE(ReadFile(bad) == cases[WXSIZEOF(cases) - 1].text);
}

TEST_F(SettingsFileTest, ASettingsFileThatIsALinkIsWrittenWhereItPoints)
{
    const wxString store = ConfigStorePath();
    const wxString kept = m_tmp.File("dotfiles-reelpress.conf");
    EXPECT_EQ(StartAfter([&] {
                  WriteRaw(kept, "");
                  wxFileName::Mkdir(wxFileName(store).GetPath(), 0700, wxPATH_MKDIR_FULL);
                  ASSERT_EQ(symlink(kept.fn_str(), store.fn_str()), 0);
              }),
              "");
    RememberSelectionFolder(m_folder);
    EXPECT_EQ(TakeConfigStoreMessages(), "");
    EXPECT_TRUE(wxFileName::Exists(store, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_NE(wxString::FromUTF8(ReadFile(kept)).Find(m_folder), wxNOT_FOUND);

    // Damaged, the link is moved aside, and what it points to stays as it
    // was: the store then has a file of its own.
    EXPECT_EQ(StartAfter([&] { WriteRaw(kept, "=x\n"); }),
              "The settings file " + store + " was damaged: it was moved aside as " + store +
                  ".bad, and the defaults are used\n");
    RememberSelectionFolder(m_tmp.Path());
    EXPECT_EQ(ReadFile(kept), "=x\n");
    EXPECT_TRUE(wxFileName::Exists(store + ".bad", wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_TRUE(wxFileName::Exists(store, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_NE(wxString::FromUTF8(ReadFile(store)).Find(m_tmp.Path()), wxNOT_FOUND);
}

TEST_F(SettingsFileTest, AStoreThatCannotBeSavedIsToldOnceAndLeavesNothingBehind)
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
        const wxString told = StartAfter([&] {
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
        EXPECT_EQ(told, "Settings cannot be saved: " + c.told + ": " + strerror(c.error) + "\n")
            << c.what;
        EXPECT_EQ(DialogStartFolder(), wxGetHomeDir()) << c.what;

        // Saved again and again, as the window does when it closes: not
        // told again, and nothing is left of the attempts.
        RememberSelectionFolder(m_folder);
        RememberSelectionFolder(m_tmp.Path());
        SaveConfigStore();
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

TEST_F(SettingsFileTest, ASaveReplacesTheFileWholeOrLeavesItAsItWas)
{
    const wxString store = ConfigStorePath();
    const wxString folder = wxFileName(store).GetPath();
    RememberSelectionFolder(m_folder);
    EXPECT_EQ(Listing(folder), std::set<wxString>{ "/reelpress.conf" });
    // The user's own: it names the user's folders.
    struct stat info;
    ASSERT_EQ(stat(store.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string saved = ReadFile(store);

    // Something stands in the way of the new file: the save fails, the file
    // stays as it was, nothing is left of the new one, and it is told once.
    const wxString staging = folder + "/.reelpress.conf.new";
    ASSERT_TRUE(wxFileName::Mkdir(staging + "/in-the-way", 0700, wxPATH_MKDIR_FULL));
    RememberSelectionFolder(m_tmp.Path());
    RememberSelectionFolder(m_settings->HomeDir());
    const wxString told = TakeConfigStoreMessages();
    EXPECT_TRUE(told.StartsWith("Settings cannot be saved: " + store + ": ")) << told;
    EXPECT_EQ(TakeConfigStoreMessages(), "");
    EXPECT_TRUE(ReadFile(store) == saved);
    EXPECT_EQ(Listing(folder), std::set<wxString>{ "/reelpress.conf" });
    EXPECT_TRUE(wxDirExists(staging + "/in-the-way"));
    // Out of the way, the next save writes what the failed ones could not.
    wxFileName::Rmdir(staging, wxPATH_RMDIR_RECURSIVE);
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(DialogStartFolder(), m_settings->HomeDir());

    // What a save that was cut short left is taken over by the next one.
    WriteRaw(staging, "[Selection]\nLastFolder=/left\n");
    RememberSelectionFolder(m_tmp.Path());
    EXPECT_EQ(TakeConfigStoreMessages(), "");
    EXPECT_EQ(Listing(folder), std::set<wxString>{ "/reelpress.conf" });
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(DialogStartFolder(), m_tmp.Path());
}

} // namespace
