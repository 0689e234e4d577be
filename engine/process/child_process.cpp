#include "engine/process/child_process.h"

#include "engine/process/child_start.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Called directly: Debian's glibc 2.36 headers lack a wrapper for it.
int OpenPidFd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Forwards the readiness of one descriptor to a member of the child.
class FdWatch : public wxEventLoopSourceHandler
{
public:
    explicit FdWatch(std::function<void()> ready) : m_ready(std::move(ready)) {}
    void OnReadWaiting() override { m_ready(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { m_ready(); }

private:
    std::function<void()> m_ready;
};

} // namespace

struct ChildProcess::Impl
{
    pid_t pid = -1;
    int pidfd = -1;
    int errorFd = -1;
    int outputFd = -1;
    int startError = 0;
    int niceness = 0;
    bool running = false;
    bool paused = false;
    int status = 0;
    std::string errorTail;
    Done done;
    Output output;

    FdWatch exitWatch{ [this] { OnExitReady(); } };
    FdWatch errorWatch{ [this] { ReadErrors(); } };
    FdWatch outputWatch{ [this] { ReadOutput(); } };
    std::unique_ptr<wxEventLoopSource> exitSource;
    std::unique_ptr<wxEventLoopSource> errorSource;
    std::unique_ptr<wxEventLoopSource> outputSource;
    // Where the system has no pidfd, the child is looked at every few
    // milliseconds instead; the same timer gives a stubborn child SIGKILL.
    wxTimer poll;
    wxTimer kill;
    // SIGCONT told again a few times after Resume(): a process that was
    // being forked when SIGSTOP came gets its stop once it is made, maybe
    // after the first SIGCONT has gone by, and would stay stopped for good.
    wxTimer wake;
    int wakesLeft = 0;
    // Cleared when the object goes, so that a completion already on its
    // way to the event loop finds nobody to tell.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    Impl()
    {
        poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnExited(); });
        kill.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if ( running )
                ::kill(-pid, SIGKILL);
        });
        wake.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if ( !running || paused || --wakesLeft < 0 )
            {
                wake.Stop();
                return;
            }
            ::kill(-pid, SIGCONT);
        });
    }

    ~Impl()
    {
        *alive = false;
        poll.Stop();
        kill.Stop();
        wake.Stop();
        exitSource.reset();
        errorSource.reset();
        outputSource.reset();
        if ( running )
        {
            ::kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if ( pidfd >= 0 )
            close(pidfd);
        if ( errorFd >= 0 )
            close(errorFd);
        if ( outputFd >= 0 )
            close(outputFd);
    }

    void ReadOutput()
    {
        ReadPipe(outputFd, outputSource, [this](const char* data, size_t size) {
            if ( output )
                output(data, size);
        });
    }

    void ReadErrors()
    {
        ReadPipe(errorFd, errorSource, [this](const char* data, size_t size) {
            errorTail.append(data, size);
            if ( errorTail.size() > 2 * ERROR_TAIL_BYTES )
                errorTail.erase(0, errorTail.size() - ERROR_TAIL_BYTES);
        });
    }

    // Hands on what the pipe holds now; at its end (nobody writes any
    // more) its source goes.
    static void ReadPipe(int fd, std::unique_ptr<wxEventLoopSource>& source,
                         const std::function<void(const char*, size_t)>& take)
    {
        char buffer[16384];
        for ( ;; )
        {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if ( got > 0 )
            {
                take(buffer, static_cast<size_t>(got));
                continue;
            }
            if ( got < 0 && errno == EINTR )
                continue;
            if ( got == 0 )
                source.reset();
            return;
        }
    }

    // The child has ended. Without a window the event loop calls, one
    // after the other, the handler of every descriptor that one wait found
    // ready, and still calls one whose source was destroyed meanwhile: the
    // pipes, which a program the child left behind may close just after
    // its end, can be among them. So only this source goes here, from its
    // own handler, and the rest of the end on the loop's next turn.
    void OnExitReady()
    {
        exitSource.reset();
        std::weak_ptr<bool> token = alive;
        wxTheApp->CallAfter([this, token] {
            if ( !token.expired() )
                OnExited();
        });
    }

    void OnExited()
    {
        if ( !running )
            return;
        // Looked at, not reaped: as long as the child is not, the number of
        // its process group is nobody else's, and what the child left of
        // its group can be killed without a doubt whom it reaches.
        siginfo_t info = {};
        if ( waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
             info.si_pid != pid )
            return;
        // Helpers of the conversion go with it; one that ignores SIGTERM,
        // or holds on after it, too. A Stop gave them SIGTERM already.
        ::kill(-pid, SIGKILL);
        int raw = 0;
        if ( waitpid(pid, &raw, 0) != pid )
            return;
        running = false;
        paused = false;
        poll.Stop();
        kill.Stop();
        wake.Stop();
        exitSource.reset();
        // What the child wrote last is in the pipe still.
        if ( errorFd >= 0 )
        {
            ReadErrors();
            errorSource.reset();
        }
        if ( outputFd >= 0 )
        {
            ReadOutput();
            outputSource.reset();
        }
        if ( errorTail.size() > ERROR_TAIL_BYTES )
            errorTail.erase(0, errorTail.size() - ERROR_TAIL_BYTES);

        if ( WIFEXITED(raw) )
            status = WEXITSTATUS(raw);
        else if ( WIFSIGNALED(raw) )
            status = -WTERMSIG(raw);
        else
            status = -1;

        // Told from the event loop: whoever is told may destroy this object,
        // which must not happen inside its own event source.
        std::weak_ptr<bool> token = alive;
        Done tell = done;
        wxTheApp->CallAfter([token, tell] {
            if ( !token.expired() && tell )
                tell();
        });
    }
};

ChildProcess::ChildProcess()
    : m_impl(new Impl)
{
}

ChildProcess::~ChildProcess() = default;

bool ChildProcess::Start(const wxString& program, const wxArrayString& args, Done done,
                         Output output)
{
    m_impl->startError = EINVAL;
    if ( m_impl->running || m_impl->pid > 0 )
        return false;

    StartedChild child;
    m_impl->startError = StartChild(program, args, static_cast<bool>(output), m_impl->niceness,
                                    &child);
    if ( m_impl->startError != 0 )
        return false;

    Impl& impl = *m_impl;
    impl.pid = child.pid;
    impl.running = true;
    impl.done = std::move(done);
    impl.errorFd = child.errorFd;
    fcntl(impl.errorFd, F_SETFL, fcntl(impl.errorFd, F_GETFL) | O_NONBLOCK);
    impl.errorSource.reset(wxEventLoopBase::AddSourceForFD(
        impl.errorFd, &impl.errorWatch, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
    if ( child.outputFd >= 0 )
    {
        impl.output = std::move(output);
        impl.outputFd = child.outputFd;
        fcntl(impl.outputFd, F_SETFL, fcntl(impl.outputFd, F_GETFL) | O_NONBLOCK);
        impl.outputSource.reset(wxEventLoopBase::AddSourceForFD(
            impl.outputFd, &impl.outputWatch, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
    }
    impl.startError = 0;
    impl.pidfd = OpenPidFd(impl.pid);
    if ( impl.pidfd >= 0 )
        impl.exitSource.reset(wxEventLoopBase::AddSourceForFD(
            impl.pidfd, &impl.exitWatch, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
    if ( !impl.exitSource )
        impl.poll.Start(5);
    return true;
}

void ChildProcess::SetNiceness(int increment)
{
    m_impl->niceness = increment > 0 ? increment : 0;
}

void ChildProcess::Terminate(int graceMs)
{
    if ( !m_impl->running )
        return;
    ::kill(-m_impl->pid, SIGTERM);
    // A stopped process only takes SIGTERM once it runs again.
    if ( m_impl->paused )
    {
        ::kill(-m_impl->pid, SIGCONT);
        m_impl->paused = false;
    }
    if ( !m_impl->kill.IsRunning() )
        m_impl->kill.StartOnce(graceMs);
}

void ChildProcess::Pause()
{
    if ( !m_impl->running || m_impl->paused )
        return;
    ::kill(-m_impl->pid, SIGSTOP);
    m_impl->paused = true;
}

void ChildProcess::Resume()
{
    if ( !m_impl->running || !m_impl->paused )
        return;
    ::kill(-m_impl->pid, SIGCONT);
    m_impl->paused = false;
    m_impl->wakesLeft = 4;
    m_impl->wake.Start(250);
}

int ChildProcess::StartError() const
{
    return m_impl->startError;
}

bool ChildProcess::Running() const
{
    return m_impl->running;
}

int ChildProcess::Id() const
{
    return static_cast<int>(m_impl->pid);
}

int ChildProcess::Status() const
{
    return m_impl->status;
}

const std::string& ChildProcess::ErrorTail() const
{
    return m_impl->errorTail;
}

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if ( sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0 )
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
