#ifndef REELPRESS_ENGINE_CHILD_PROCESS_H
#define REELPRESS_ENGINE_CHILD_PROCESS_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

// One child program watched from the main event loop, whichever loop runs
// it (a dialog's too): nothing waits for it. The child gets each argument
// as it is, no shell; standard input at end of file, so a question meets
// no answer instead of waiting; standard output dropped unless it is asked
// for, and then handed on as it comes; standard error
// read as it comes, of which the last part is kept. It runs in a process
// group of its own, so a Ctrl+C at the terminal reaches the program alone,
// and it is killed by the system should the program die first. Whatever
// it starts in its group ends with it: once the child has ended, the rest
// of its group is killed.
class ChildProcess
{
public:
    // Called once the child has ended and its output is read, always from
    // the event loop and never from inside Start() or Terminate(): the
    // object may be destroyed there.
    using Done = std::function<void()>;
    // Receives what the child writes to its standard output, in pieces as
    // they arrive; called from the event loop.
    using Output = std::function<void(const char* data, size_t size)>;

    // How much of the end of the child's standard error is kept.
    static const size_t ERROR_TAIL_BYTES = 64 * 1024;

    ChildProcess();
    // A child still running is killed and reaped.
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the program could not be started; done is not called then,
    // and StartError() says why.
    bool Start(const wxString& program, const wxArrayString& args, Done done,
               Output output = Output());
    // The system's error number of the last Start() that failed.
    int StartError() const;

    // The child and what it starts run at this much lower a priority than
    // the program (a nice increment, up to the system's lowest), so that
    // the desktop stays responsive while they use every processor. Takes
    // effect at the next Start().
    void SetNiceness(int increment);

    // Asks the child's process group to end (SIGTERM), and makes sure after
    // graceMs (SIGKILL); what is left of the group when the child has ended
    // is killed then. A child on hold is let go on first, so that it can end.
    void Terminate(int graceMs = 2000);

    // Holds the child's whole process group (SIGSTOP) and lets it go on
    // (SIGCONT). Nothing happens to a child that is not running.
    void Pause();
    void Resume();

    bool Running() const;
    // The process id of the last child started, which names its process
    // group too; -1 before the first.
    int Id() const;
    // The exit status, or minus the signal that ended the child.
    int Status() const;
    // The last ERROR_TAIL_BYTES bytes the child wrote to standard error.
    const std::string& ErrorTail() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// How many processors this program may use (its CPU affinity); at least 1.
int UsableProcessors();

#endif
