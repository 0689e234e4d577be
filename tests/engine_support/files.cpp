/*
 * Builds the folders, clips and process limits that tests run against, and reads back what a run
 * left on disk. The guard classes change the process or a folder when made and undo only what they
 * managed to change, so a test should ask IsOk() before it relies on one. Clips come from the real
 * ffmpeg; the smallest clip and the sample outputs are made at first use and kept until the
 * program exits.
 */
#include "engine_support/files.h"

#include "engine/ffmpeg/format_streams.h"
#include "engine/ffmpeg/output_formats.h"

#include "engine_support/captured_run.h"
#include "engine/disk/output_files.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <fstream>
#include <set>
#include <sstream>

TempDir::TempDir()
    : m_folder("reelpress-test-")
{
}

TempDir::~TempDir()
{
    if ( !m_folder.IsOk() )
        return;
    // Tests may leave read-only folders behind; give them back before the
    // folder is removed.
    wxArrayString args;
    args.Add("-R");
    args.Add("u+rwx");
    args.Add(m_folder.Path());
    RunCaptured("/bin/chmod", args);
}

ModesApply::ModesApply()
{
    // A process that is not root needs no switch: IsOk() is true for it at once, and m_switched
    // stays false, so the destructor leaves its id alone.
    if ( geteuid() == 0 )
        m_switched = seteuid(65534) == 0;
}

bool ModesApply::IsOk() const
{
    return geteuid() != 0;
}

ModesApply::~ModesApply()
{
    // The real and saved ids are still root's: the effective one returns.
    if ( m_switched && seteuid(0) != 0 )
        ADD_FAILURE() << "the tests could not become root again";
}

namespace
{

bool SetImmutable(const wxString& folder, bool on)
{
    const int fd = open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if ( fd < 0 )
        return false;
    // The flags are read first and one bit is changed, so that the others set on the folder stay.
    // Where the file system has no such flags the read fails and nothing is written.
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if ( done )
    {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const wxString& folder) : m_folder(folder)
{
    // The effective user decides: while a ModesApply holds root down, the chmod way is taken, and
    // that fails unless user 65534 owns the folder.
    m_immutable = geteuid() == 0;
    m_done = m_immutable ? SetImmutable(folder, true) : chmod(folder.fn_str(), 0555) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if ( !m_done )
        return;
    if ( m_immutable )
        SetImmutable(m_folder, false);
    else
        chmod(m_folder.fn_str(), 0755);
}

DescriptorLimit::DescriptorLimit(int spare)
{
    std::set<int> open;
    DIR* fds = opendir("/proc/self/fd");
    if ( !fds || getrlimit(RLIMIT_NOFILE, &m_saved) != 0 )
    {
        if ( fds )
            closedir(fds);
        return;
    }
    while ( const dirent* entry = readdir(fds) )
        if ( entry->d_name[0] != '.' )
            open.insert(atoi(entry->d_name));
    // The listing's own descriptor is closed again.
    open.erase(dirfd(fds));
    closedir(fds);
    // Counts up until `spare` free numbers lie below the limit. With 0, 1, 2 and 5 open and spare
    // 2, the numbers 3 and 4 count as free, 5 is skipped, and the loop stops at 6: under that
    // limit just 3 and 4 can still be opened.
    rlim_t limit = 0;
    for ( int free = 0;; ++limit )
    {
        if ( open.count(static_cast<int>(limit)) )
            continue;
        if ( free == spare )
            break;
        ++free;
    }
    // The soft limit alone is lowered. The hard one stays, so the destructor can raise the soft
    // one back without being root.
    struct rlimit tight = m_saved;
    tight.rlim_cur = limit;
    m_set = setrlimit(RLIMIT_NOFILE, &tight) == 0;
}

DescriptorLimit::~DescriptorLimit()
{
    if ( m_set )
        setrlimit(RLIMIT_NOFILE, &m_saved);
}

void MakeTree(const wxString& top, std::initializer_list<const char*> names)
{
    for ( const char* name : names )
    {
        const wxString path = top + "/" + wxString::FromUTF8(name);
        // Missing parents are made too, so names may come in any order: "a/b/" makes two folders,
        // "a/b.mkv" makes a and in it a file of ten bytes.
        if ( path.EndsWith("/") )
        {
            wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL);
            continue;
        }
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
        WriteFile(path, 10);
    }
}

::testing::AssertionResult WritesTo(const std::vector<std::string>& call, const wxString& output)
{
    if ( call.empty() )
        return ::testing::AssertionFailure() << "no arguments";
    const wxFileName written(wxString(call.back().c_str(), *wxConvFileName));
    const wxFileName wanted(output);
    // Folder and extension must match the output's, while the name itself is only checked for the
    // temporary form, since the exact one cannot be foretold from the output.
    if ( written.GetPath() != wanted.GetPath() || written.GetExt() != wanted.GetExt() ||
         !IsTemporaryOutputName(written.GetFullName()) )
        return ::testing::AssertionFailure()
               << call.back() << " is no temporary name for " << output.utf8_str();
    return ::testing::AssertionSuccess();
}

std::map<wxString, wxULongLong> FolderSizes(const wxString& folder)
{
    std::map<wxString, wxULongLong> sizes;
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for ( const wxString& file : files )
        sizes[wxFileName(file).GetFullName()] = wxFileName::GetSize(file);
    return sizes;
}

void WriteFile(const wxString& path, size_t size, char fill)
{
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << std::string(size, fill);
}

void WriteClip(const wxString& path, size_t size)
{
    // A size below the clip's own length does not cut it: the clip is written whole, and the file
    // is then longer than asked.
    std::string bytes = TinyClip();
    if ( bytes.size() < size )
        bytes.append(size - bytes.size(), 'x');
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << bytes;
}

std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<wxString, size_t> ContentSums(const wxString& top)
{
    std::map<wxString, size_t> sums;
    wxArrayString files;
    wxDir::GetAllFiles(top, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // top must come without a slash at its end: for "/tmp/a" the cut is at 7, which turns
    // "/tmp/a/b/c.mkv" into "b/c.mkv". The sums are std::hash values, to be compared only within
    // one run of the program.
    for ( const wxString& file : files )
        sums[file.Mid(top.length() + 1)] = std::hash<std::string>()(ReadFile(file));
    return sums;
}

void MakeClip(const wxString& path, const wxString& size, double seconds,
              const wxArrayString& extra, const wxString& rate, bool sound)
{
    wxArrayString args;
    for ( const char* arg : { "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i" } )
        args.Add(arg);
    args.Add("testsrc2=size=" + size + ":rate=" + rate);
    if ( sound )
        for ( const char* arg : { "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=11025" } )
            args.Add(arg);
    args.Add("-t");
    // FromCDouble writes a decimal point whatever the locale, as ffmpeg expects. The generated
    // sources have no end of their own, so this length is what ends the clip.
    args.Add(wxString::FromCDouble(seconds));
    for ( const char* arg : { "-c:v", "mjpeg", "-q:v", "3" } )
        args.Add(arg);
    if ( sound )
        for ( const char* arg : { "-c:a", "pcm_u8", "-ac", "1" } )
            args.Add(arg);
    // Standing after the codec options and before the path, these belong to the output, and one
    // that repeats an option above replaces it.
    for ( const wxString& arg : extra )
        args.Add(arg);
    args.Add(path);
    const CapturedRun run = RunCaptured("/usr/bin/ffmpeg", args);
    ASSERT_TRUE(run.started && run.status == 0) << "could not make " << path << ": " << run.output;
}

void MakeClipWithTracks(const wxString& path, int tracks)
{
    wxArrayString args;
    for ( const char* arg : { "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                              "testsrc2=size=320x240:rate=30" } )
        args.Add(arg);
    for ( int n = 0; n < tracks; ++n )
    {
        args.Add("-f");
        args.Add("lavfi");
        args.Add("-i");
        args.Add(wxString::Format("sine=frequency=%d:sample_rate=11025", 440 + 220 * n));
    }
    // Without -map ffmpeg would pick a single sound stream. Input 0 is the picture, so tone n is
    // input n + 1: three tracks map 0:v, 1:a, 2:a and 3:a, at 440, 660 and 880 Hz.
    args.Add("-map");
    args.Add("0:v");
    for ( int n = 0; n < tracks; ++n )
    {
        args.Add("-map");
        args.Add(wxString::Format("%d:a", n + 1));
    }
    for ( const char* arg : { "-t", "1", "-c:v", "mjpeg", "-q:v", "5", "-c:a", "pcm_u8" } )
        args.Add(arg);
    args.Add(path);
    const CapturedRun run = RunCaptured("/usr/bin/ffmpeg", args);
    ASSERT_TRUE(run.started && run.status == 0) << "could not make " << path << ": " << run.output;
}

wxString ProbeVideoSize(const wxString& path)
{
    TempDir tmp;
    wxArrayString args;
    // The csv writer is told to put an x between the two numbers and, with p=0, to leave out the
    // section name, so only the line end is left to trim.
    for ( const char* arg : { "-v", "error", "-select_streams", "v:0", "-show_entries",
                              "stream=width,height", "-of", "csv=s=x:p=0", "-o" } )
        args.Add(arg);
    args.Add(tmp.File("size.txt"));
    args.Add(path);
    if ( RunCaptured("/usr/bin/ffprobe", args).status != 0 )
        return "unreadable";
    wxString text = wxString::FromUTF8(ReadFile(tmp.File("size.txt")));
    text.Trim();
    return text;
}

const std::string& TinyClip()
{
    // Made once for the whole test program: one 16x16 frame in Matroska,
    // under a kilobyte, which trailing bytes do not spoil.
    static const std::string clip = [] {
        TempDir tmp;
        const wxString path = tmp.File("tiny.mkv");
        MakeClip(path, "16x16", 0.034, ArgList({ "-fflags", "+bitexact" }), "30", false);
        return ReadFile(path);
    }();
    return clip;
}

const wxString& FakeOutputSamples()
{
    // Must come before made, whose initialiser writes into the folder. It is removed when the
    // program exits.
    static TempDir folder;
    static const bool made = [] {
        for ( const OutputFormat& kind : OUTPUT_FORMATS )
        {
            const char* const format = kind.name;
            const wxString name = folder.File(wxString("sample.") + format);
            const SoundTracks sound = FormatSoundTracks(format);
            wxArrayString args;
            for ( const char* arg : { "-nostdin", "-loglevel", "error" } )
                args.Add(arg);
            if ( FormatCarriesVideo(format) )
                for ( const char* arg : { "-f", "lavfi", "-i", "testsrc2=size=16x16:rate=30" } )
                    args.Add(arg);
            if ( sound != SoundTracks::None )
                for ( const char* arg : { "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=11025" } )
                    args.Add(arg);
            for ( const char* arg : { "-t", "0.034", "-fflags", "+bitexact" } )
                args.Add(arg);
            args.Add(name);
            const CapturedRun run = RunCaptured("/usr/bin/ffmpeg", args);
            EXPECT_TRUE(run.started && run.status == 0) << "could not make " << name << ": "
                                                        << run.output;
            // For the fake, which reads it without starting a program.
            std::ofstream(name.fn_str() + std::string(".size"))
                << ReadFile(name).size() << "\n";
        }
        return true;
    }();
    (void)made;
    return folder.Path();
}

wxString LeftByAKilledProgram(const wxString& folder, const wxString& format)
{
    int pipeFds[2];
    if ( pipe(pipeFds) != 0 )
        return wxString();
    const pid_t child = fork();
    if ( child == 0 )
    {
        // Never destroyed: the file stays, and the lock goes with the process.
        const TemporaryOutput* temp = new TemporaryOutput(folder, format);
        const wxCharBuffer path = temp->Path().fn_str();
        const ssize_t written = write(pipeFds[1], path.data(), strlen(path.data()));
        // _exit() runs no exit handlers and no destructors of static objects, which in this forked
        // copy would remove folders the parent still uses, such as the samples.
        _exit(temp->IsOk() && written > 0 ? 0 : 1);
    }
    // The parent's own write end has to be closed first: while it is open, read() never reports
    // the end and the loop below would wait for good.
    close(pipeFds[1]);
    std::string path;
    char buffer[512];
    ssize_t got;
    while ( child > 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0 )
        path.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = -1;
    if ( child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
         WEXITSTATUS(status) != 0 )
        return wxString();
    return wxString(path.c_str(), *wxConvFileName);
}
