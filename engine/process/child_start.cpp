#include "engine/process/child_start.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace
{

// Called directly: Debian's glibc 2.36 headers lack a wrapper for
// close_range.
void CloseFrom(int first)
{
    if ( syscall(SYS_close_range, first, ~0U, 0) == 0 )
        return;
    const long last = sysconf(_SC_OPEN_MAX);
    for ( int fd = first; fd < (last > 0 && last < 65536 ? last : 65536); ++fd )
        close(fd);
}

} // namespace

int StartChild(const wxString& program, const wxArrayString& args, bool withOutput,
               int niceness, StartedChild* child)
{
    // File names are bytes on this system: every argument is converted the
    // way the file functions convert names, so that a name handed back by a
    // folder listing reaches the child unchanged.
    std::vector<wxCharBuffer> buffers;
    buffers.push_back(program.fn_str());
    for ( const wxString& arg : args )
        buffers.push_back(arg.fn_str());
    std::vector<char*> argv;
    for ( size_t n = 0; n < buffers.size(); ++n )
    {
        const wxString& source = n == 0 ? program : args[n - 1];
        if ( !buffers[n].data() || (buffers[n].length() == 0 && !source.empty()) )
            return EINVAL;
        argv.push_back(buffers[n].data());
    }
    argv.push_back(nullptr);

    // Out of descriptors or processes is worth telling apart: it passes.
    int errors[2];
    if ( pipe2(errors, O_CLOEXEC) != 0 )
        return errno;
    int outputs[2] = { -1, -1 };
    if ( withOutput && pipe2(outputs, O_CLOEXEC) != 0 )
    {
        const int error = errno;
        close(errors[0]);
        close(errors[1]);
        return error;
    }
    // Read again after vfork() returns in the parent, which the compiler
    // cannot keep in a register across it.
    volatile const int nullIn = open("/dev/null", O_RDONLY | O_CLOEXEC);
    volatile const int nullOut = withOutput ? outputs[1] : open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int openError = errno;

    // vfork, as posix_spawn does it: forking the whole window process
    // would copy its page tables and then fault on every page it touches,
    // which cost a folder run more than ffmpeg itself. Unlike posix_spawn,
    // the child can ask to be killed when the program dies. No signal
    // handler of the program may run in the child, which shares its memory
    // until exec: all signals are blocked around it.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    const pid_t parent = getpid();
    volatile int execError = 0;
    const pid_t pid = vfork();
    if ( pid == 0 )
    {
        for ( int sig = 1; sig < NSIG; ++sig )
            if ( sig != SIGKILL && sig != SIGSTOP )
                signal(sig, SIG_DFL);
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Relative to the program's own: what it is started at stays the
        // floor. Failing, the child runs at the program's priority.
        if ( niceness > 0 )
            setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) + niceness);
        if ( getppid() != parent || nullIn < 0 || nullOut < 0 )
            _exit(127);
        dup2(nullIn, 0);
        dup2(nullOut, 1);
        dup2(errors[1], 2);
        CloseFrom(3);
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        execvp(argv[0], argv.data());
        execError = errno ? errno : ENOEXEC;
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(errors[1]);
    if ( nullIn >= 0 )
        close(nullIn);
    if ( nullOut >= 0 )
        close(nullOut);

    const int forkError = errno;
    if ( pid < 0 || execError != 0 || nullIn < 0 || nullOut < 0 )
    {
        if ( pid > 0 )
            waitpid(pid, nullptr, 0);
        close(errors[0]);
        if ( outputs[0] >= 0 )
            close(outputs[0]);
        return pid < 0 ? forkError : (nullIn < 0 || nullOut < 0) ? openError : execError;
    }

    child->pid = pid;
    child->errorFd = errors[0];
    child->outputFd = outputs[0];
    return 0;
}

bool PassingStartError(int error)
{
    return error == EAGAIN || error == EMFILE || error == ENFILE || error == ENOMEM;
}
