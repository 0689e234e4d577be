// The temporary outputs of conversions, and the clean-up at the start of a
// run: it removes what a killed program of ours left, and nothing else.
#include "engine_support/files.h"

#include "engine/disk/output_files.h"
#include "engine/ffmpeg/output_formats.h"

#include <wx/filename.h>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

const char MARK[] = "user.reelpress.temporary";

std::string Mark(const wxString& path)
{
    char value[64];
    const ssize_t length = getxattr(path.fn_str(), MARK, value, sizeof value);
    return length > 0 ? std::string(value, static_cast<size_t>(length)) : std::string();
}

TEST(TemporaryOutputName, IsThePrefixSixCharactersAndAnOutputFormatExactly)
{
    for ( const OutputFormat& format : OUTPUT_FORMATS )
        EXPECT_TRUE(IsTemporaryOutputName(wxString(".reelpress-Ab12Cd.") + format.name)) << format.name;
    const char* const others[] = {
        ".reelpress-CCCCCC.txt",
        ".reelpress-Ab12Cd.mpg",
        ".reelpress-Ab12Cd.MPG.part",
        ".reelpress-Ab12Cd.",
        ".reelpress-Ab12Cd",
        ".reelpress-Ab12C.MPG",
        ".reelpress-Ab12Cde.MPG",
        ".reelpress-Ab_2Cd.MPG",
        ".reelpress-Ab 2Cd.MPG",
        "reelpress-Ab12Cd.MPG",
        ".Reelpress-Ab12Cd.MPG",
        "clip.MPG",
    };
    for ( const char* name : others )
        EXPECT_FALSE(IsTemporaryOutputName(name)) << name;
}

TEST(TemporaryOutput, IsMarkedAndLockedWhileItLivesGoesWithItAndLeavesNoMarkOnTheClip)
{
    TempDir tmp;
    wxString path;
    {
        TemporaryOutput temp(tmp.Path(), "MPG");
        ASSERT_TRUE(temp.IsOk());
        path = temp.Path();
        EXPECT_TRUE(IsTemporaryOutputName(wxFileName(path).GetFullName())) << path;
        struct stat info;
        ASSERT_EQ(stat(path.fn_str(), &info), 0);
        EXPECT_EQ(Mark(path), std::to_string(info.st_ino));
        const int fd = open(path.fn_str(), O_RDONLY);
        EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
        close(fd);
        EXPECT_TRUE(RemoveStaleTemporaryOutputs(tmp.Path()).empty());
        EXPECT_TRUE(wxFileName::FileExists(path));
    }
    EXPECT_FALSE(wxFileName::Exists(path, wxFILE_EXISTS_ANY));

    // A conversion that counts carries no mark under its final name.
    TemporaryOutput done(tmp.Path(), "MPG");
    ASSERT_TRUE(done.IsOk());
    const wxString output = tmp.File("clip.MPG");
    ASSERT_TRUE(done.MoveTo(output));
    EXPECT_EQ(Mark(output), "");
    EXPECT_TRUE(wxFileName::FileExists(output));
}

TEST(RemoveStaleTemporaryOutputs, RemovesOnlyWhatAKilledProgramLeftAndSaysWhich)
{
    TempDir tmp;
    const wxString folder = tmp.File("clips"), elsewhere = tmp.File("elsewhere");
    wxFileName::Mkdir(folder);
    wxFileName::Mkdir(elsewhere);
    auto in = [&](const char* name) { return wxFileName(folder, name).GetFullPath(); };

    const wxString leftover = LeftByAKilledProgram(folder);
    ASSERT_FALSE(leftover.empty());
    WriteFile(leftover, 100);

    // Of the program's own making, marked and given up, but no output
    // format's name.
    const wxString text = LeftByAKilledProgram(folder, "txt");
    const wxString lowerCase = LeftByAKilledProgram(folder, "mpg");
    // Someone else's file under the pattern, without the mark.
    const wxString planted = in(".reelpress-BBBBBB.MPG");
    WriteFile(planted, 100);
    // A second name for another file: a leftover of the program's, linked
    // to a clip's name.
    const wxString linkedLeftover = LeftByAKilledProgram(folder);
    const wxString clip = in("clip.MPG");
    ASSERT_EQ(link(linkedLeftover.fn_str(), clip.fn_str()), 0);
    // A symbolic link under the pattern, to a leftover of another folder.
    const wxString target = LeftByAKilledProgram(elsewhere);
    const wxString symlinked = in(".reelpress-SSSSSS.MPG");
    ASSERT_EQ(symlink(target.fn_str(), symlinked.fn_str()), 0);
    // A copy that took the mark along.
    const wxString copy = in(".reelpress-KKKKKK.MPG");
    WriteFile(copy, 100);
    const std::string mark = Mark(linkedLeftover);
    ASSERT_FALSE(mark.empty());
    ASSERT_EQ(setxattr(copy.fn_str(), MARK, mark.data(), mark.size(), 0), 0);
    // Held by a program that runs.
    TemporaryOutput held(folder, "MPG");
    ASSERT_TRUE(held.IsOk());
    // No file at all, though of the pattern: a folder and a named pipe.
    const wxString subfolder = in(".reelpress-DDDDDD.MPG");
    wxFileName::Mkdir(subfolder);
    const wxString pipe = in(".reelpress-PPPPPP.MPG");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    std::vector<wxString> kept = { text, lowerCase, planted, linkedLeftover, clip, symlinked,
                                   target, copy, held.Path(), subfolder, pipe };
    // Another user's leftover (only root can give a file away).
    if ( geteuid() == 0 )
    {
        const wxString theirs = LeftByAKilledProgram(folder);
        ASSERT_EQ(chown(theirs.fn_str(), 65534, 65534), 0);
        kept.push_back(theirs);
    }
    for ( const wxString& path : kept )
        ASSERT_FALSE(path.empty());

    const std::vector<wxString> removed = RemoveStaleTemporaryOutputs(folder);
    EXPECT_EQ(removed, std::vector<wxString>{ leftover });
    EXPECT_FALSE(wxFileName::Exists(leftover, wxFILE_EXISTS_ANY));
    for ( const wxString& path : kept )
        EXPECT_TRUE(wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) << path;
    EXPECT_EQ(ReadFile(planted), std::string(100, 'x'));

    // Once gone, a leftover is not reported again.
    EXPECT_TRUE(RemoveStaleTemporaryOutputs(folder).empty());
}

// A folder of its own on a file system that keeps no extended attributes
// (ramfs), for as long as it lives; not there when it cannot be mounted.
class UnmarkableFolder
{
public:
    explicit UnmarkableFolder(const wxString& path) : m_path(path)
    {
        wxFileName::Mkdir(path);
        m_mounted = mount("none", path.fn_str(), "ramfs", 0, nullptr) == 0;
    }
    ~UnmarkableFolder()
    {
        if ( m_mounted )
            umount2(m_path.fn_str(), MNT_DETACH);
    }
    bool IsOk() const { return m_mounted; }

private:
    wxString m_path;
    bool m_mounted = false;
};

TEST(RemoveStaleTemporaryOutputs, KeepsLeftoversWhereTheMarkCannotBeKept)
{
    TempDir tmp;
    const wxString folder = tmp.File("ramfs");
    UnmarkableFolder volume(folder);
    if ( !volume.IsOk() )
        GTEST_SKIP() << "no ramfs can be mounted here (it takes root)";

    // Conversions work there as anywhere.
    TemporaryOutput temp(folder, "MPG");
    ASSERT_TRUE(temp.IsOk());
    const std::string mark = Mark(temp.Path());
    const int error = errno;
    EXPECT_EQ(mark, "");
    EXPECT_EQ(error, ENOTSUP);
    const wxString output = wxFileName(folder, "clip.MPG").GetFullPath();
    EXPECT_TRUE(temp.MoveTo(output));
    EXPECT_TRUE(wxFileName::FileExists(output));

    // What a killed program leaves there cannot be told from a file of
    // someone else's, and stays.
    const wxString leftover = LeftByAKilledProgram(folder);
    ASSERT_FALSE(leftover.empty());
    EXPECT_TRUE(RemoveStaleTemporaryOutputs(folder).empty());
    EXPECT_TRUE(wxFileName::FileExists(leftover));
}

} // namespace
