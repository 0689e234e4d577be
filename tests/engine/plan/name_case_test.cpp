// Names that differ in letter case only are one file on FAT and its kin:
// the run then numbers them as it numbers one name, at any number of
// conversions side by side. The disks here tell case; a FAT image served
// by fusefat (as root, where it is installed) is one that does not.
#include "engine_support/captured_run.h"
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"
#include "engine/plan/name_case.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <unistd.h>

#include <set>

namespace
{

// A FAT file system of a few megabytes, mounted in a temporary folder
// while it lives.
class FatMount
{
public:
    FatMount()
    {
        if ( geteuid() != 0 || !wxFileExists("/usr/sbin/mkfs.vfat") ||
             !wxFileExists("/usr/bin/fusefat") )
            return;
        const wxString image = m_tmp.File("card.img");
        m_point = m_tmp.File("card");
        wxMkdir(m_point);
        wxArrayString format = ArgList({ "-C" });
        format.Add(image);
        format.Add("16384");
        const CapturedRun made = RunCaptured("/usr/sbin/mkfs.vfat", format);
        if ( !made.started || made.status != 0 )
            return;
        wxArrayString args = ArgList({ "-o", "rw+" });
        args.Add(image);
        args.Add(m_point);
        const CapturedRun mounted = RunCaptured("/usr/bin/fusefat", args);
        m_mounted = mounted.started && mounted.status == 0;
    }
    ~FatMount()
    {
        if ( m_mounted )
            RunCaptured("/usr/bin/umount", wxArrayString(1, &m_point));
    }
    bool IsOk() const { return m_mounted; }
    const wxString& Path() const { return m_point; }

private:
    TempDir m_tmp;
    wxString m_point;
    bool m_mounted = false;
};

TEST(NameCase, ADiskThatTellsCaseKeepsNamesApart)
{
    TempDir tmp;
    WriteFile(tmp.File("Clip.MPG"), 1);
    EXPECT_FALSE(FolderIgnoresCase(tmp.Path()));
    NameKeys keys;
    EXPECT_EQ(keys.Key(wxFileName(tmp.File("CLIP.MPG"))), tmp.File("CLIP.MPG"));
    EXPECT_FALSE(keys.Same(tmp.File("clip.MPG"), tmp.File("CLIP.MPG")));
    EXPECT_TRUE(keys.Same(tmp.File("clip.MPG"), tmp.File("clip.MPG")));
}

std::set<wxString> Names(const wxString& folder)
{
    std::set<wxString> names;
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*", wxDIR_FILES);
    for ( const wxString& file : files )
        names.insert(wxFileName(file).GetFullName());
    return names;
}

TEST(NameCase, OnFatOneNameInTwoCasesIsNumberedAtAnyJobs)
{
    FatMount fat;
    if ( !fat.IsOk() )
        GTEST_SKIP() << "no FAT file system can be mounted here (root, dosfstools, fusefat)";
    // An empty folder is told by its own name, and one the run is yet to
    // make by the nearest that is there.
    ASSERT_TRUE(wxMkdir(fat.Path() + "/DCIM"));
    EXPECT_TRUE(FolderIgnoresCase(fat.Path() + "/DCIM"));
    EXPECT_TRUE(FolderIgnoresCase(fat.Path() + "/DCIM/100CANON"));
    EXPECT_TRUE(FolderIgnoresCase(fat.Path()));
    NameKeys keys;
    EXPECT_TRUE(keys.Same(fat.Path() + "/clip.MPG", fat.Path() + "/CLIP.MPG"));
    EXPECT_EQ(keys.Key(wxFileName(fat.Path() + "/CLIP.MPG")), fat.Path() + "/clip.mpg");

    wxString logs[2];
    for ( int jobs : { 1, 2 } )
    {
        const wxString folder = fat.Path() + wxString::Format("/jobs%d", jobs);
        ASSERT_TRUE(wxMkdir(folder));
        std::vector<wxString> inputs;
        for ( const char* name : { "a.avi", "A.mov", "b.avi", "B.mov" } )
        {
            inputs.push_back(folder + "/" + name);
            MakeClip(inputs.back(), "64x48", 0.2);
        }
        RunSettings settings;
        settings.ffmpeg = "/usr/bin/ffmpeg";
        settings.format = "MPG";
        settings.jobs = jobs;
        FakeHost host;
        ConversionRun run(host, host.Plan(settings, inputs));
        ASSERT_TRUE(RunToEnd(run, host));
        EXPECT_EQ(host.Log().Find("***"), wxNOT_FOUND) << host.Log();
        EXPECT_EQ(Names(folder), std::set<wxString>({ "a.avi", "A.mov", "b.avi", "B.mov",
                                                      "a.MPG", "A_1.MPG", "b.MPG", "B_1.MPG" }))
            << host.Log();
        logs[jobs - 1] = host.Log();
        logs[jobs - 1].Replace(folder, "FOLDER");
    }
    EXPECT_EQ(logs[1], logs[0]);
}

} // namespace
