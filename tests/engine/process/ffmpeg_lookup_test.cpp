/*
 * Checks the order in which LocateFfmpeg looks: the program's folder, then the entries of the path
 * text from left to right. One set of folders is changed step by step, so each check builds on the
 * files left by those before it.
 */
#include "engine_support/files.h"

#include "engine/process/ffmpeg_lookup.h"

#include <wx/filename.h>

#include <sys/stat.h>

namespace
{

TEST(LocateFfmpeg, BesideTheProgramFirstThenPath)
{
    TempDir tmp;
    const wxString program = tmp.File("program"), first = tmp.File("first"),
                   second = tmp.File("second");
    for ( const wxString& dir : { program, first, second } )
        wxFileName::Mkdir(dir);
    auto tool = [](const wxString& dir, int mode) {
        const wxString path = wxFileName(dir, "ffmpeg").GetFullPath();
        WriteFile(path, 10);
        chmod(path.fn_str(), mode);
        return path;
    };
    const wxString path = first + ":" + second;

    // With no file found anywhere, the bare name comes back.
    EXPECT_EQ(LocateFfmpeg(program, path), "ffmpeg");

    const wxString inSecond = tool(second, 0755);
    EXPECT_EQ(LocateFfmpeg(program, path), inSecond);

    // Not executable, or not a file: passed over.
    tool(first, 0644);
    wxFileName::Mkdir(wxFileName(program, "ffmpeg").GetFullPath());
    EXPECT_EQ(LocateFfmpeg(program, path), inSecond);

    // A relative entry is not taken as a folder of ours.
    EXPECT_EQ(LocateFfmpeg(wxEmptyString, "relative:" + second), inSecond);

    // The folder has to go first, since it holds the name the file needs.
    wxFileName::Rmdir(wxFileName(program, "ffmpeg").GetFullPath());
    const wxString beside = tool(program, 0755);
    EXPECT_EQ(LocateFfmpeg(program, path), beside);
}

} // namespace
