/*
 * Checks that file dialogs find clips whatever the case of their extensions. The first test
 * compares the patterns that AnyCaseWildcard() builds as text; the other opens the dialogs of two
 * menu commands and asks GTK's own filters which names they let through. ExpectFilters collects
 * those answers while standing in for the user, and the test then compares them with a table keyed
 * by filter name.
 */
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"
#include "window/file_filters.h"

#include <gtk/gtk.h>

#include <map>
#include <set>
#include <string>

namespace
{

// Only the part after the bar is rewritten, each letter becoming a pair in brackets: *.MP4 turns
// into *.[mM][pP]4, while the name before the bar keeps its *.mov as the user reads it.
TEST(FileWildcardTest, PatternsMatchEitherCaseAndNamesStay)
{
    struct Case { const char* wildcard; const char* expected; };
    const Case cases[] = {
        { "MOV files (*.mov)|*.mov", "MOV files (*.mov)|*.[mM][oO][vV]" },
        { "All files (*.*)|*.*", "All files (*.*)|*.*" },
        // Several patterns of one filter; digits and wildcards stay.
        { "Clips|*.mov;*.MP4;clip?.3gp", "Clips|*.[mM][oO][vV];*.[mM][pP]4;[cC][lL][iI][pP]?.3[gG][pP]" },
        // A bracket of its own is kept as written.
        { "Odd|*.[ab]x", "Odd|*.[ab][xX]" },
        { "", "" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(AnyCaseWildcard(c.wildcard), c.expected) << c.wildcard;
}

// What GTK's file chooser shows under each of its filters: the filters
// are asked about each name just as the chooser asks them about the files
// of the folder it lists.
struct SeenFilter
{
    std::string name;
    bool current = false;
    std::set<std::string> shown;
};

// Answers a file dialog with Cancel, so that no file is selected, after recording its filters.
// OnInvoked() is const, so the results leave through a reference: the vector passed in must
// outlive the expectation, and entries are appended to what it already holds.
class ExpectFilters : public wxExpectModal<wxFileDialog>
{
public:
    ExpectFilters(const std::vector<std::string>& names, std::vector<SeenFilter>& seen)
        : wxExpectModal<wxFileDialog>("", wxID_CANCEL), m_names(names), m_seen(seen) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dlg->GetHandle());
        GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
        // The list itself belongs to the caller, the filters in it to the chooser: hence
        // g_slist_free() at the end, without releasing the items.
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        for ( GSList* item = filters; item; item = item->next )
        {
            GtkFileFilter* filter = GTK_FILE_FILTER(item->data);
            SeenFilter seen;
            seen.name = gtk_file_filter_get_name(filter);
            seen.current = filter == current;
            for ( const std::string& name : m_names )
            {
                GtkFileFilterInfo info = {};
                // A filter says here which fields it wants to look at. Both the file name and the
                // display name are filled in, so a pattern can be tested against either.
                info.contains = gtk_file_filter_get_needed(filter);
                info.filename = name.c_str();
                info.display_name = name.c_str();
                if ( gtk_file_filter_filter(filter, &info) )
                    seen.shown.insert(name);
            }
            m_seen.push_back(seen);
        }
        g_slist_free(filters);
        return wxID_CANCEL;
    }

private:
    std::vector<std::string> m_names;
    std::vector<SeenFilter>& m_seen;
};

class FileDialogFiltersTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }
};

TEST_F(FileDialogFiltersTest, EveryFilterShowsItsExtensionInAnyCase)
{
    const std::vector<std::string> names = {
        "clip.mov", "MVI_0001.MOV", "x.Mov", "clip.avi", "MVI_0002.AVI", "x.aVi",
        "clip.mpg", "MVI_0003.MPG", "x.Mpg", "notes.txt", "clipmov", "clip.mov.txt",
    };
    // Of the names above only "clipmov" is missing: *.* asks for a dot, even under "All files".
    const std::set<std::string> all = { "clip.mov", "MVI_0001.MOV", "x.Mov", "clip.avi",
                                        "MVI_0002.AVI", "x.aVi", "clip.mpg", "MVI_0003.MPG",
                                        "x.Mpg", "notes.txt", "clip.mov.txt" };
    // "clip.mov.txt" appears under none of the first three filters, since the extension has to end
    // the name.
    const std::map<std::string, std::set<std::string>> expected = {
        { "MOV files (*.mov)", { "clip.mov", "MVI_0001.MOV", "x.Mov" } },
        { "AVI files (*avi)", { "clip.avi", "MVI_0002.AVI", "x.aVi" } },
        { "MPEG files (*mpg)", { "clip.mpg", "MVI_0003.MPG", "x.Mpg" } },
        { "All files (*.*)", all },
    };
    for ( int command : { ID_SelectFile, ID_SelectExtension } )
    {
        std::vector<SeenFilter> seen;
        wxTEST_DIALOG(Command(command), ExpectFilters(names, seen));
        // Stops before the loop, which would index past the four names of order if there were more
        // filters.
        ASSERT_EQ(seen.size(), 4u);
        const char* order[] = { "MOV files (*.mov)", "AVI files (*avi)", "MPEG files (*mpg)",
                                "All files (*.*)" };
        for ( size_t n = 0; n < seen.size(); ++n )
        {
            EXPECT_EQ(seen[n].name, order[n]);
            EXPECT_EQ(seen[n].shown, expected.at(order[n])) << seen[n].name;
            // The dialog opens on "All files".
            EXPECT_EQ(seen[n].current, n == 3) << seen[n].name;
        }
    }
}

} // namespace
