/*
 * Checks how a name given to the program becomes a full path, which named files are taken, and
 * what the log says of the others. The first two tests compare strings for made-up paths; the
 * third fills a temporary folder with files, links and a pipe and asks CheckNamedFile about each.
 * NameProblem ties the last two together: the check answers with it, and LeftOutText turns it into
 * a log line.
 */
#include "engine_support/files.h"

#include "engine/plan/named_files.h"
#include "engine/texts/log_texts.h"

#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

TEST(FileListTexts, FullPathOfANameAsGiven)
{
    struct Case { const char* name; const char* folder; const char* path; };
    // A "." part is dropped, and a folder of "/" gets no second slash: "clip.avi" becomes
    // "/clip.avi". An empty name stays empty instead of turning into the folder's own path.
    const Case cases[] = {
        { "/abs/clip.avi", "/here", "/abs/clip.avi" },
        { "clip.avi", "/here", "/here/clip.avi" },
        { "./clip.avi", "/here", "/here/clip.avi" },
        { "sub/./clip.avi", "/here", "/here/sub/clip.avi" },
        // The system resolves "..", which may pass through a link.
        { "sub/../clip.avi", "/here", "/here/sub/../clip.avi" },
        { "~clip.avi", "/here", "/here/~clip.avi" },
        { "with space 'and' \"quotes\".avi", "/a b", "/a b/with space 'and' \"quotes\".avi" },
        { "clip.avi", "/", "/clip.avi" },
        { "", "/here", "" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(FullPathOf(c.name, c.folder), c.path) << c.name;
}

TEST(FileListTexts, LogLines)
{
    struct Case { NameProblem problem; const char* text; };
    // Each problem's text begins and ends with a newline, so it stands apart in the log; None
    // gives an empty text, so a file that is taken adds nothing.
    const Case cases[] = {
        { NameProblem::Missing, "\n*********** File /x/a b.avi not found: left out\n" },
        { NameProblem::NotAFile, "\n*********** /x/a b.avi is not a file: left out\n" },
        { NameProblem::Unreadable, "\n*********** File /x/a b.avi cannot be read: left out\n" },
        { NameProblem::Temporary,
          "\n*********** File /x/a b.avi is what an unfinished conversion left: left out\n" },
        { NameProblem::None, "" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(LeftOutText("/x/a b.avi", c.problem), c.text);
    EXPECT_EQ(FilesSelectedText(2), "2 files selected\n");
    EXPECT_EQ(FilesSelectedText(12), "12 files selected\n");
}

TEST(FileListTexts, OnlyAPlainFileThatCanBeReadIsTaken)
{
    TempDir tmp;
    const wxString file = tmp.File("clip.avi");
    WriteFile(file, 10);
    const wxString folder = tmp.File("folder.avi");
    wxFileName::Mkdir(folder);
    const wxString pipe = tmp.File("pipe.avi");
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test: its
    // kind has to be found out first.
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    const wxString linkToFile = tmp.File("link.avi");
    const wxString linkToFolder = tmp.File("dirlink.avi");
    const wxString dangling = tmp.File("dangling.avi");
    ASSERT_EQ(symlink(file.fn_str(), linkToFile.fn_str()), 0);
    ASSERT_EQ(symlink(folder.fn_str(), linkToFolder.fn_str()), 0);
    ASSERT_EQ(symlink(tmp.File("gone").fn_str(), dangling.fn_str()), 0);
    // What a conversion cut short by a killed program left behind.
    const wxString leftover = tmp.File(".reelpress-Ab12Cd.MPG");
    // A plain, readable file of 10 bytes like clip.avi, so its name is what sets it apart.
    WriteFile(leftover, 10);

    struct Case { wxString path; NameProblem problem; };
    // A link is judged by what it leads to, hence the dangling one counts as missing although the
    // link itself exists.
    const Case cases[] = {
        { file, NameProblem::None },
        { linkToFile, NameProblem::None },
        { tmp.File("missing.avi"), NameProblem::Missing },
        { dangling, NameProblem::Missing },
        { "", NameProblem::Missing },
        { folder, NameProblem::NotAFile },
        { linkToFolder, NameProblem::NotAFile },
        { pipe, NameProblem::NotAFile },
        { "/dev/null", NameProblem::NotAFile },
        { leftover, NameProblem::Temporary },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(int(CheckNamedFile(c.path)), int(c.problem)) << c.path;

    // Root reads every file; anybody else is kept out by the mode.
    const wxString locked = tmp.File("locked.avi");
    WriteFile(locked, 10);
    chmod(locked.fn_str(), 0);
    EXPECT_EQ(int(CheckNamedFile(locked)),
              int(geteuid() == 0 ? NameProblem::None : NameProblem::Unreadable));
}

} // namespace
