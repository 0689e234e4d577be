#include "app/ffmpeg_tool.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

const char* const FFMPEG_COMMAND = "ffmpeg";

namespace
{

bool IsExecutableFile(const wxString& path)
{
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
}

// Ends a run's event loop once its child has ended, and reaps the child.
// A pidfd turns readable when the child ends; where the system has none,
// the child is looked at every few milliseconds instead.
class ChildWatch : public wxEventLoopSourceHandler
{
public:
    ChildWatch(pid_t pid, wxEventLoopBase& loop)
        : m_pid(pid), m_loop(loop),
          // Called directly: Debian's glibc 2.36 header lacks C linkage.
          m_pidfd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnReadWaiting(); });
        if ( Reap() )
            return;
        if ( m_pidfd >= 0 )
            m_source.reset(wxEventLoopBase::AddSourceForFD(
                m_pidfd, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
        if ( !m_source )
            m_timer.Start(5);
    }

    ~ChildWatch() override
    {
        m_timer.Stop();
        m_source.reset();
        if ( m_pidfd >= 0 )
            close(m_pidfd);
        // Never left behind as a zombie, whatever ended the loop.
        if ( !m_ended )
            waitpid(m_pid, &m_status, 0);
    }

    bool Ended() const { return m_ended; }
    int Status() const { return m_status; }

    void OnReadWaiting() override
    {
        if ( m_exited || !Reap() )
            return;
        // The pidfd would go on saying that the child has ended.
        m_source.reset();
        if ( m_loop.IsRunning() )
        {
            m_timer.Stop();
            m_exited = true;
            m_loop.Exit();
        }
        else if ( !m_timer.IsRunning() )
        {
            // A dialog's own loop runs inside this one: leave once it is over.
            m_timer.Start(5);
        }
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { OnReadWaiting(); }

private:
    bool Reap()
    {
        if ( !m_ended && waitpid(m_pid, &m_status, WNOHANG) == m_pid )
            m_ended = true;
        return m_ended;
    }

    pid_t m_pid;
    wxEventLoopBase& m_loop;
    int m_pidfd;
    std::unique_ptr<wxEventLoopSource> m_source;
    wxTimer m_timer;
    bool m_ended = false;
    bool m_exited = false;
    int m_status = 0;
};

} // namespace

wxString LocateFfmpeg(const wxString& programDir, const wxString& searchPath)
{
    if ( !programDir.empty() )
    {
        const wxString beside = wxFileName(programDir, FFMPEG_COMMAND).GetFullPath();
        if ( IsExecutableFile(beside) )
            return beside;
    }

    // Relative entries are left to the system's own lookup of the bare name.
    wxStringTokenizer dirs(searchPath, ":", wxTOKEN_RET_EMPTY_ALL);
    while ( dirs.HasMoreTokens() )
    {
        const wxString dir = dirs.GetNextToken();
        if ( !wxFileName::DirName(dir).IsAbsolute() )
            continue;
        const wxString candidate = wxFileName(dir, FFMPEG_COMMAND).GetFullPath();
        if ( IsExecutableFile(candidate) )
            return candidate;
    }

    return FFMPEG_COMMAND;
}

wxString LocateFfmpeg()
{
    wxString path;
    wxGetEnv("PATH", &path);
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return LocateFfmpeg(exe.GetPath(), path);
}

ToolRun RunTool(const wxString& program, const wxArrayString& args)
{
    // File names are bytes on this system: convert every argument the way
    // the file functions do, so that a name handed back by the folder
    // listing reaches the child unchanged.
    std::vector<wxCharBuffer> buffers;
    buffers.push_back(program.fn_str());
    for ( const wxString& arg : args )
        buffers.push_back(arg.fn_str());

    std::vector<char*> argv;
    for ( size_t n = 0; n < buffers.size(); ++n )
    {
        const wxString& source = n == 0 ? program : args[n - 1];
        if ( !buffers[n].data() || (buffers[n].length() == 0 && !source.empty()) )
            return ToolRun{ false, -1 };
        argv.push_back(buffers[n].data());
    }
    argv.push_back(nullptr);

    // Forking the whole window process, as the toolkit's wxExecute does,
    // copies its page tables and then makes it fault on every page it
    // touches until the child has started: that cost a conversion run more
    // than the tool itself. posix_spawn starts the child without a copy.
    // Its standard input is /dev/null, so a question it asks meets end of
    // file; its output goes to /dev/null too, so it can never fill a pipe
    // nobody reads.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if ( failed )
        return ToolRun{ false, -1 };

    // As the toolkit's own synchronous run does it: the windows stay
    // painted in an event loop of the run's own, show the busy cursor and
    // take no input, until the child has ended.
    int status = 0;
    {
        wxBusyCursor busy;
        wxWindowDisabler noInput;
        wxGUIEventLoop loop;
        ChildWatch watch(pid, loop);
        if ( !watch.Ended() )
            loop.Run();
        status = watch.Status();
    }

    if ( WIFEXITED(status) )
        return ToolRun{ true, WEXITSTATUS(status) };
    if ( WIFSIGNALED(status) )
        return ToolRun{ true, -WTERMSIG(status) };
    return ToolRun{ true, -1 };
}
