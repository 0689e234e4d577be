#ifndef REELPRESS_ENGINE_RUNNING_SET_H
#define REELPRESS_ENGINE_RUNNING_SET_H

#include "engine/process/system_room.h"
#include "engine/process/thread_budget.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class wxTimer;

// One child program as the set drives it: ffmpeg under ChildProcess in the
// program, a stand-in the tests end by hand in the set's own tests. Done
// and output come from the event loop, never from inside a call of the set.
class SetChild
{
public:
    using Done = std::function<void()>;
    using Output = std::function<void(const char* data, size_t size)>;

    virtual ~SetChild() = default;
    // False when it could not be started; StartError() says why, and done
    // is never called then.
    virtual bool Start(const wxString& program, const wxArrayString& args, int niceness,
                       Done done, Output output) = 0;
    virtual int StartError() const = 0;
    // Ends it (and lets it go on first, should it be held).
    virtual void Terminate() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Until it has ended and been reaped.
    virtual bool Running() const = 0;
    // Once it has ended: the exit status, or minus the signal.
    virtual int Status() const = 0;
    virtual std::string ErrorTail() const = 0;
    // Its process id, which names its process group too.
    virtual int Id() const = 0;
};

using SetChildFactory = std::function<std::unique_ptr<SetChild>()>;

// The children as the program has them: each a ChildProcess.
std::unique_ptr<SetChild> MakeProcessChild();

// What the owner made of one try to start a file.
struct SetLaunch
{
    enum Kind {
        READY,     // program and args are to run now
        PASSING,   // out of processes or descriptors: tried again later
        NO_SPACE,  // held until ContinueAfterDiskFull()
        REFUSED    // it never starts; reason comes back with its end
    } kind = REFUSED;
    wxString program;
    wxArrayString args;
    // What the child was given of the processors.
    int threads = 1;
    // Ended when it reports no progress for this long.
    double stallSeconds = 600;
    wxString reason;
};

// How a file left the set: the one thing the owner is told of it.
struct SetEnd
{
    enum Kind {
        EXITED,       // the child ended by itself: status and errors
        STOPPED,      // Stop() ended it, or came before it could start
        STALLED,      // it made no progress for too long and was ended
        NOT_STARTED,  // its program could not be started: startError
        REFUSED,      // the owner's reason at its start
        HELD_AT_STOP  // Stop() came while it waited for space
    } kind = EXITED;
    int status = 0;
    std::string errors;
    int startError = 0;
    wxString reason;
};

// The conversions of a run that are under way, after the shape of ninja's
// SubprocessSet: one passive child per file, started when the owner asks,
// and each file's end handed to the owner once, in one place. The set
// tries a start again that failed for want of processes or descriptors,
// holds every child for a pause, holds the starts while the outputs'
// volume is full and ends a child that stalls. It knows files only by
// their index: their names, outputs and log are the owner's.
class RunningSet
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // Makes what file index needs to start now. budget says what the
        // others use (toStart counts this file and those of the set that
        // wait); mayWait: whether a want of processes or descriptors may
        // still make it wait rather than fail.
        virtual SetLaunch PrepareStart(size_t index, const ThreadBudget& budget,
                                       bool mayWait) = 0;
        // Its READY start did not happen and is to be tried again: what
        // PrepareStart made for it goes now.
        virtual void StartFailed(size_t index) = 0;
        // What its child wrote on standard output; returns how far the
        // conversion has come, in any measure that grows (-1 none yet).
        virtual double Output(size_t index, const char* data, size_t size) = 0;
        // The set has come to wait for space, for this file; once each
        // time it comes to wait.
        virtual void SpaceWanted(size_t index) = 0;
        // Its end: always from the event loop, never from inside a call of
        // the set; the owner may call the set again from here.
        virtual void Ended(size_t index, const SetEnd& end) = 0;
    };

    struct Limits
    {
        int jobs = 1;          // files in the set at most
        int processors = 1;    // what the children's threads share
        int niceness = 0;      // how much lower the children run
        double stallSeconds = 600;
        // A start that failed for want of processes or descriptors is
        // tried again this often, and, while no other child is left to
        // free them, this many times.
        int retryMs = 250;
        // What all children may run as under the limit of processes; -1
        // where none binds.
        int processRoom = -1;
    };

    static const int RETRIES_ALONE = 40;

    RunningSet(Owner& owner, const Limits& limits,
               SetChildFactory factory = MakeProcessChild);
    ~RunningSet();

    RunningSet(const RunningSet&) = delete;
    RunningSet& operator=(const RunningSet&) = delete;

    // Fewer children side by side, and fewer threads for them, where the
    // system's limits leave less room than jobs would take.
    void FitTo(const SystemRoom& room);
    // Room for another file: fewer than jobs in the set (fewer still once a
    // start found no process or descriptor free), and neither a pause, a
    // full volume nor a stop holds the starts.
    bool CanStartMore() const;
    // Starts file index, or has it wait as its try says; after Stop() it
    // comes back to Ended() at once.
    void Start(size_t index);
    // From Ended(): file index, which ended for want of space, waits until
    // ContinueAfterDiskFull(), or ends again at once after a Stop().
    void HoldForSpace(size_t index);

    void Pause();
    void Resume();
    bool Paused() const { return m_paused; }
    // The files held for space are tried again, in order.
    void ContinueAfterDiskFull();
    bool WaitingForSpace() const { return m_diskFull; }
    // Ends every child and every wait, and starts nothing more; each file
    // still comes to Ended().
    void Stop();

    // Files in the set: converting, waiting to be tried again, held.
    size_t Count() const;
    bool Converting(size_t index) const;
    // The process ids of the children running now, in file order.
    std::vector<int> ChildIds() const;

private:
    enum class State { RETRYING, CONVERTING, HELD };
    struct Slot
    {
        State state = State::RETRYING;
        int retries = 0;
        int threads = 0;
        double stallSeconds = 0;
        bool terminated = false;
        bool stalled = false;
        double mark = -1;
        std::chrono::steady_clock::time_point lastProgress;
        std::unique_ptr<SetChild> child;
    };

    void TryStart(size_t index);
    void Passing(size_t index);
    void Hold(size_t index);
    void StartHeld();
    void RetryLater();
    void Retry();
    void ChildEnded(size_t index);
    void ChildOutput(size_t index, const char* data, size_t size);
    void Report(size_t index, const SetEnd& end);
    ThreadBudget BudgetFor(size_t index) const;
    void Watch();
    void EndStalled();

    Owner& m_owner;
    Limits m_limits;
    SetChildFactory m_factory;
    std::map<size_t, Slot> m_slots;
    // As many as were converting when a start last found no process or
    // descriptor free: no more are started side by side from then on.
    size_t m_fits = static_cast<size_t>(-1);
    bool m_paused = false;
    bool m_diskFull = false;
    bool m_stopping = false;
    std::unique_ptr<wxTimer> m_retry;
    std::unique_ptr<wxTimer> m_watch;
    // Cleared when the set goes, so that an end on its way to the event
    // loop finds nobody to tell.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

#endif
