// The configuration store: where it lives, and which text it takes as a
// settings file, against what the toolkit's own reader makes of it.
#include "engine_support/files.h"
#include "engine_support/private_settings.h"

#include "engine/settings/config_store.h"

#include <gtest/gtest.h>

#include <wx/confbase.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <random>
#include <string>
#include <vector>

namespace
{

TEST(ConfigStoreTest, LivesUnderTheProgramsNameInTheUsersConfigurationFolder)
{
    TempDir tmp;
    PrivateSettings settings(tmp.Path());
    struct Case { bool xdgSet; wxString folder; };
    const Case cases[] = {
        { true, settings.ConfigDir() },
        // Without XDG_CONFIG_HOME, the XDG default under the home folder.
        { false, settings.HomeDir() + "/.config" },
    };
    for ( const Case& c : cases )
    {
        if ( !c.xdgSet )
            wxUnsetEnv("XDG_CONFIG_HOME");
        SetUpConfigStore();
        const wxString store = c.folder + "/reelpress/reelpress.conf";
        EXPECT_EQ(ConfigStorePath(), store);

        // The store is the one every part of the program gets.
        wxConfigBase::Get()->Write("/Test/Value", "written $HOME");
        SaveConfigStore();
        EXPECT_TRUE(wxFileExists(store)) << store;
        SetUpConfigStore();
        EXPECT_EQ(wxConfigBase::Get()->Read("/Test/Value", wxString()), "written $HOME");
    }
    EXPECT_EQ(TakeConfigStoreMessages(), "");
}

// Counts what the toolkit says, in its log and in its assertions, for as
// long as it lives.
class ToolkitWords
{
public:
    ToolkitWords()
        : m_log(new Counter(&m_count)), m_oldLog(wxLog::SetActiveTarget(m_log))
    {
        s_asserts = 0;
        m_oldHandler = wxSetAssertHandler(CountAssert);
    }
    ~ToolkitWords()
    {
        wxSetAssertHandler(m_oldHandler);
        wxLog::SetActiveTarget(m_oldLog);
        delete m_log;
    }
    int Count() const { return m_count + s_asserts; }

private:
    class Counter : public wxLog
    {
    public:
        explicit Counter(int* count) : m_count(count) {}

    protected:
        void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override
        {
            ++*m_count;
        }

    private:
        int* m_count;
    };

    static void CountAssert(const wxString&, int, const wxString&, const wxString&,
                            const wxString&)
    {
        ++s_asserts;
    }

    int m_count = 0;
    wxLog* m_log;
    wxLog* m_oldLog;
    wxAssertHandler_t m_oldHandler;
    static int s_asserts;
};

int ToolkitWords::s_asserts = 0;

// How many times the toolkit's reader complains about text.
int Complaints(const std::string& text)
{
    ToolkitWords words;
    wxMemoryInputStream in(text.data(), text.size());
    wxFileConfig config(in, wxConvUTF8);
    // Every entry is read, as the program may read any of them.
    wxString group, entry, value;
    long groupIndex = 0;
    std::vector<wxString> paths = { "/" };
    for ( size_t i = 0; i < paths.size(); ++i )
    {
        config.SetPath(paths[i]);
        for ( bool more = config.GetFirstEntry(entry, groupIndex); more;
              more = config.GetNextEntry(entry, groupIndex) )
            config.Read(entry, &value);
        for ( bool more = config.GetFirstGroup(group, groupIndex); more;
              more = config.GetNextGroup(group, groupIndex) )
            paths.push_back(paths[i] + (paths[i] == "/" ? "" : "/") + group);
    }
    return words.Count();
}

TEST(SettingsText, WhatTheCheckTakesTheToolkitReadsWithoutAWord)
{
    const char* const taken[] = {
        "",
        "\n\n",
        "; a comment\n# another\n   \t\n",
        "[Selection]\nLastFolder=/home/me/clips\n",
        "[Persistent_Options/Window/MainFrame]\nx=10\ny=-20\nw=900\nh=300\nMaximized=0\n",
        "top=1\n[a]\nkey = spaced value \n[a/b]\nkey=2\n[A-b.c_d]\n",
        "[Selection] ; a comment after the group\n",
        "v=\" leading space kept\"\nq=\"\\\"quoted\\\"\"\ne=tab\\tand\\nline\\\\\n",
        "v=a \"quote\" inside\n",
        "windows=line\r\nends=too\r\n",
        "mac=line\rends=too\r",
        "u=Z\xc3\xbcrich \xe2\x82\xac \xf4\x80\x83\xa9\n",
        "no=final line end",
    };
    for ( const char* text : taken )
    {
        EXPECT_TRUE(IsSettingsText(text)) << text;
        EXPECT_EQ(Complaints(text), 0) << text;
    }

    const std::string refused[] = {
        "=x\n",
        "  = x\n",
        "just words\n",
        "a=1\na=2\n",
        "a=1\nA=2\n",
        "[g]\n[g]\n",
        "[g]\n[G]\n",
        "[]\n",
        "[..]\n",
        "[a/../b]\n",
        "[/a]\n",
        "[a//b]\n",
        "[g] junk\n",
        "[unclosed\n",
        "!immutable=1\n",
        "sp ace=1\n",
        "back\\slash=1\n",
        "x=a\\qb\n",
        "x=ab\\\n",
        "x=\"a\"b\"\n",
        "x=caf\xe9\n",
        "x=\xc0\xaf\n",
        "x=\xed\xa0\x80\n",
        std::string("x=a\0b\n", 6),
        "x=bell\a\n",
        "\xef\xbb\xbfx=1\n",
        "\xe2\x80\x83=1\n",
    };
    for ( const std::string& text : refused )
        EXPECT_FALSE(IsSettingsText(text)) << text;
    // What the toolkit says is heard: an assertion, a warning.
    EXPECT_GT(Complaints("=x\n"), 0);
    EXPECT_GT(Complaints("a=1\na=2\n"), 0);
    EXPECT_GT(Complaints("[g]\n[g]\n"), 0);

    // Lines made at random from the characters that matter to the reader:
    // whatever of them the check takes is read without a word. The seed is
    // fixed, so every run tries the same lines.
    const char alphabet[] = "ab=[]/\\\"!;# \t.\n";
    std::mt19937 random(20261216);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2), length(1, 12);
    int takenCount = 0;
    for ( int n = 0; n < 20000; ++n )
    {
        std::string text;
        for ( size_t i = length(random); i > 0; --i )
            text += alphabet[pick(random)];
        if ( !IsSettingsText(text) )
            continue;
        ++takenCount;
        EXPECT_EQ(Complaints(text), 0) << text;
    }
    EXPECT_GT(takenCount, 100);
}

} // namespace
