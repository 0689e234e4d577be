#include "engine_support/fake_ffmpeg.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{

struct Process
{
    int id;
    char state;
    int parent;
    int group;
    std::string commandLine;
};

// A file of /proc, empty when it cannot be read: the process it tells of
// may end, and its folder go, at any moment, also halfway through.
std::string ReadProcFile(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if ( fd < 0 )
        return text;
    char buffer[4096];
    for ( ;; )
    {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if ( got > 0 )
            text.append(buffer, static_cast<size_t>(got));
        else if ( got < 0 && errno == EINTR )
            continue;
        else
        {
            if ( got < 0 )
                text.clear();
            break;
        }
    }
    close(fd);
    return text;
}

// The process id as it is, unless it has ended (or is a zombie, which has
// ended and only waits to be reaped) or could not be read: gone, both.
bool ReadProcess(int id, Process* process)
{
    const std::string folder = "/proc/" + std::to_string(id);
    // "id (name) state parent group ...": the name may hold anything.
    const std::string stat = ReadProcFile(folder + "/stat");
    const size_t nameEnd = stat.rfind(')');
    if ( nameEnd == std::string::npos )
        return false;
    std::istringstream fields(stat.substr(nameEnd + 1));
    process->id = id;
    if ( !(fields >> process->state >> process->parent >> process->group) ||
         process->state == 'Z' )
        return false;
    process->commandLine = ReadProcFile(folder + "/cmdline");
    return true;
}

// The processes of the system that have not ended, from /proc.
std::vector<Process> Processes()
{
    std::vector<Process> processes;
    wxDir proc("/proc");
    wxString name;
    for ( bool more = proc.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more;
          more = proc.GetNext(&name) )
    {
        long id = 0;
        Process process;
        if ( name.ToLong(&id) && id > 0 && ReadProcess(static_cast<int>(id), &process) )
            processes.push_back(process);
    }
    return processes;
}

// Whether SIGSTOP waits to be taken by the process, sent to it or to its
// group: the masks of /proc/ID/status, in hexadecimal.
bool StopPending(int id)
{
    std::istringstream status(ReadProcFile("/proc/" + std::to_string(id) + "/status"));
    const unsigned long long stop = 1ULL << (SIGSTOP - 1);
    for ( std::string line; std::getline(status, line); )
        if ( line.compare(0, 7, "SigPnd:") == 0 || line.compare(0, 7, "ShdPnd:") == 0 )
            if ( strtoull(line.c_str() + 7, nullptr, 16) & stop )
                return true;
    return false;
}

RunningCopy CopyOf(const Process& process)
{
    return { process.id, process.state, process.state == 'T' || StopPending(process.id) };
}

} // namespace

FakeFfmpeg::FakeFfmpeg()
{
    const wxString bin = m_tmp.File("bin");
    m_calls = m_tmp.File("calls");
    wxFileName::Mkdir(bin);
    wxFileName::Mkdir(m_calls);
    const wxString fake = wxFileName(bin, "ffmpeg").GetFullPath();
    if ( wxCopyFile(REELPRESS_FAKE_FFMPEG, fake) && chmod(fake.fn_str(), 0755) == 0 )
        m_path = fake;
    Set("FAKE_CALLS", m_calls);
    Set("FAKE_SAMPLES", FakeOutputSamples());
}

FakeFfmpeg::~FakeFfmpeg()
{
    for ( const wxString& name : m_vars )
        wxUnsetEnv(name);
}

void FakeFfmpeg::Set(const wxString& name, const wxString& value)
{
    wxSetEnv(name, value);
    if ( m_vars.Index(name) == wxNOT_FOUND )
        m_vars.Add(name);
}

CallList ReadFakeCalls(const wxString& folder)
{
    CallList calls = ReadFakeCallsWithThreads(folder);
    for ( auto& call : calls )
    {
        std::vector<std::string> kept;
        for ( size_t i = 0; i < call.size(); ++i )
        {
            if ( call[i] == "-threads" && i + 1 < call.size() )
                ++i;
            else
                kept.push_back(call[i]);
        }
        call = kept;
    }
    return calls;
}

std::vector<int> ThreadsOf(const std::vector<std::string>& call)
{
    std::vector<int> threads;
    for ( size_t i = 0; i + 1 < call.size(); ++i )
        if ( call[i] == "-threads" )
            threads.push_back(std::atoi(call[i + 1].c_str()));
    return threads;
}

CallList ReadFakeCallsWithThreads(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    // The fake names each record by the time of its call.
    files.Sort();
    CallList calls;
    for ( const wxString& file : files )
    {
        const std::string bytes = ReadFile(file);
        std::vector<std::string> args;
        size_t start = 0;
        for ( size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1 )
            args.push_back(bytes.substr(start, end - start));
        calls.push_back(args);
    }
    return calls;
}

CallList FakeFfmpeg::Calls() const
{
    return ReadFakeCalls(m_calls);
}

CallList FakeFfmpeg::CallsWithThreads() const
{
    return ReadFakeCallsWithThreads(m_calls);
}

void FakeFfmpeg::ForgetCalls()
{
    wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(m_calls);
}

std::vector<int> FakeFfmpeg::Running() const
{
    std::vector<int> running;
    for ( const RunningCopy& copy : CopiesRunning(m_path) )
        running.push_back(copy.id);
    return running;
}

std::vector<RunningCopy> CopiesRunning(const wxString& path)
{
    // The shell that runs the fake has the copy's path on its command line,
    // and so do the shells it forks for a moment; only the program's own
    // children are copies. A child between its fork and its exec still
    // has the program's own command line.
    const std::string name(path.fn_str());
    std::vector<RunningCopy> running;
    for ( const Process& process : Processes() )
        if ( process.parent == getpid() && process.commandLine.find(name) != std::string::npos )
            running.push_back(CopyOf(process));
    return running;
}

std::vector<RunningCopy> ChildrenRunning(const std::vector<int>& ids)
{
    std::vector<RunningCopy> running;
    for ( int id : ids )
    {
        Process process;
        // A number used again by then is another program's.
        if ( ReadProcess(id, &process) && process.parent == getpid() )
            running.push_back(CopyOf(process));
    }
    return running;
}

int ProcessesInGroups(const std::vector<int>& groups)
{
    int count = 0;
    for ( const Process& process : Processes() )
        count += std::find(groups.begin(), groups.end(), process.group) != groups.end();
    return count;
}
