/*
 * Runs Selection against real files in a temporary folder: by extension, by folder tree, and after
 * files have gone. Each test builds its files with MakeTree, makes a selection, then reads back
 * the mode and the inputs, which come in the order a run takes them. The fixture is made anew for
 * each test, so no selection or file carries over.
 */
#include "engine_support/files.h"

#include "engine/plan/selection.h"

#include <wx/filename.h>

#include <set>
#include <vector>

namespace
{

class SelectionEngineTest : public ::testing::Test
{
protected:
    wxString At(const char* name) const { return m_tmp.Path() + "/" + wxString::FromUTF8(name); }

    // The bare names in the order of Inputs(), without the temporary folder, whose path differs
    // from run to run.
    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for ( const wxString& path : m_selection.Inputs() )
            names.push_back(wxFileName(path).GetFullName());
        return names;
    }

    TempDir m_tmp;
    Selection m_selection;
};

TEST_F(SelectionEngineTest, AnExtensionIsChosenInAnyLetterCase)
{
    // Three of these must stay out for "avi": the one that really ends in .txt, the hidden one,
    // and the file inside a folder that itself looks like a clip.
    MakeTree(m_tmp.Path(), { "MVI_0001.AVI", "mvi_0022.avi", "MVI_0003.Avi", "MVI_0004.AVI.txt",
                             "MVI_0005.MOV", ".hidden.avi", "sub.avi/inner.avi" });
    struct Case { const char* extension; std::vector<wxString> names; };
    const Case cases[] = {
        { "AVI", { "MVI_0001.AVI", "MVI_0003.Avi", "mvi_0022.avi" } },
        { "avi", { "MVI_0001.AVI", "MVI_0003.Avi", "mvi_0022.avi" } },
        { "aVi", { "MVI_0001.AVI", "MVI_0003.Avi", "mvi_0022.avi" } },
        { "mov", { "MVI_0005.MOV" } },
    };
    for ( const Case& c : cases )
    {
        // The same Selection serves all cases, so each choice also has to replace the one before.
        EXPECT_EQ(m_selection.SelectExtension(m_tmp.Path(), c.extension), int(c.names.size()))
            << c.extension;
        EXPECT_EQ(m_selection.Mode(), SEL_EXTENSION_IN_FOLDER);
        // The run converts them in natural order, case aside.
        EXPECT_EQ(Names(), c.names) << c.extension;
    }
}

TEST_F(SelectionEngineTest, AnExtensionWithWildcardsStillMeansItselfAlone)
{
    MakeTree(m_tmp.Path(), { "clip.m?v", "clip.M?V", "clip.mov", "clip.MOV", "clip.m*",
                             "clip.mxv" });
    // Read as a wildcard, "m?v" would also take clip.mov, clip.MOV and clip.mxv and give 5; only
    // the letter case may vary.
    EXPECT_EQ(m_selection.SelectExtension(m_tmp.Path(), "m?v"), 2);
    // Compared as sets, as the two names differ only in case and their order is not the point
    // here.
    EXPECT_EQ(std::set<wxString>(m_selection.FolderFiles().begin(), m_selection.FolderFiles().end()),
              (std::set<wxString>{ "clip.m?v", "clip.M?V" }));
    EXPECT_EQ(m_selection.SelectExtension(m_tmp.Path(), "M*"), 1);
    EXPECT_EQ(m_selection.FolderFiles(), std::vector<wxString>{ "clip.m*" });
}

TEST_F(SelectionEngineTest, AFolderTreeRunsInOrderWithTheCountsAndForgetsWhatARunDeleted)
{
    MakeTree(m_tmp.Path(), { "DCIM/100CANON/MVI_0001.AVI", "DCIM/100CANON/mvi_0002.avi",
                             "DCIM/101CANON/MVI_0001.AVI", "DCIM/101CANON/MVI_0010.MOV" });
    const wxString top = At("DCIM");
    const ClipTree& tree = m_selection.SelectFolderTree(top);
    EXPECT_EQ(tree.clipCount, 4u);
    EXPECT_EQ(m_selection.Mode(), SEL_FOLDER_TREE);
    EXPECT_TRUE(m_selection.EndsWithCounts());
    const std::vector<wxString> all = {
        At("DCIM/100CANON/MVI_0001.AVI"), At("DCIM/100CANON/mvi_0002.avi"),
        At("DCIM/101CANON/MVI_0001.AVI"), At("DCIM/101CANON/MVI_0010.MOV") };
    EXPECT_EQ(m_selection.Inputs(), all);

    // The same bare name in another folder is another file.
    m_selection.Forget(all[2]);
    // A path that was never selected changes nothing, though its bare name matches a clip still in
    // the list.
    m_selection.Forget(At("DCIM/elsewhere/MVI_0001.AVI"));
    EXPECT_EQ(m_selection.Inputs(), (std::vector<wxString>{ all[0], all[1], all[3] }));
    m_selection.Forget(all[0]);
    m_selection.Forget(all[1]);
    m_selection.Forget(all[3]);
    EXPECT_TRUE(m_selection.Inputs().empty());
    // Emptying the list by forgetting does not undo the choice, unlike picking a folder without
    // clips, which ends in SEL_NONE.
    EXPECT_EQ(m_selection.Mode(), SEL_FOLDER_TREE);
}

TEST_F(SelectionEngineTest, AFolderTreeWithoutClipsLeavesNothingSelected)
{
    MakeTree(m_tmp.Path(), { "clip.avi", "empty/notes.txt", "empty/.hidden.avi" });
    // Something is selected first, so that the empty result shows the old choice being dropped.
    m_selection.SelectFile(At("clip.avi"));
    EXPECT_EQ(m_selection.SelectFolderTree(At("empty")).clipCount, 0u);
    EXPECT_EQ(m_selection.Mode(), SEL_NONE);
    EXPECT_TRUE(m_selection.Inputs().empty());
}

} // namespace
