#include "engine/process/running_set.h"

#include "engine/process/child_process.h"
#include "engine/process/child_start.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <algorithm>

namespace
{

class ProcessChild : public SetChild
{
public:
    bool Start(const wxString& program, const wxArrayString& args, int niceness, Done done,
               Output output) override
    {
        m_process.SetNiceness(niceness);
        return m_process.Start(program, args, std::move(done), std::move(output));
    }
    int StartError() const override { return m_process.StartError(); }
    void Terminate() override { m_process.Terminate(); }
    void Pause() override { m_process.Pause(); }
    void Resume() override { m_process.Resume(); }
    bool Running() const override { return m_process.Running(); }
    int Status() const override { return m_process.Status(); }
    std::string ErrorTail() const override { return m_process.ErrorTail(); }
    int Id() const override { return m_process.Id(); }

private:
    ChildProcess m_process;
};

} // namespace

std::unique_ptr<SetChild> MakeProcessChild()
{
    return std::unique_ptr<SetChild>(new ProcessChild);
}

RunningSet::RunningSet(Owner& owner, const Limits& limits, SetChildFactory factory)
    : m_owner(owner), m_limits(limits), m_factory(std::move(factory))
{
    if ( m_limits.jobs < 1 )
        m_limits.jobs = 1;
}

RunningSet::~RunningSet()
{
    *m_alive = false;
}

void RunningSet::FitTo(const SystemRoom& room)
{
    m_limits.jobs = JobsInRoom(m_limits.jobs, room);
    m_limits.processRoom = ProcessesForConversions(room);
}

bool RunningSet::CanStartMore() const
{
    return !m_stopping && !m_paused && !m_diskFull &&
           m_slots.size() < std::min(m_fits, static_cast<size_t>(m_limits.jobs));
}

size_t RunningSet::Count() const
{
    return m_slots.size();
}

bool RunningSet::Converting(size_t index) const
{
    const auto slot = m_slots.find(index);
    return slot != m_slots.end() && slot->second.state == State::CONVERTING;
}

std::vector<int> RunningSet::ChildIds() const
{
    std::vector<int> ids;
    for ( const auto& slot : m_slots )
        if ( slot.second.child && slot.second.child->Running() )
            ids.push_back(slot.second.child->Id());
    return ids;
}

void RunningSet::Start(size_t index)
{
    if ( m_slots.count(index) )
        return;
    // Every file handed over comes back, also one that is too late.
    if ( m_stopping )
    {
        SetEnd end;
        end.kind = SetEnd::STOPPED;
        Report(index, end);
        return;
    }
    m_slots[index];
    TryStart(index);
}

void RunningSet::TryStart(size_t index)
{
    Slot& slot = m_slots[index];
    const SetLaunch launch = m_owner.PrepareStart(index, BudgetFor(index),
                                                  slot.retries < RETRIES_ALONE);
    if ( launch.kind == SetLaunch::PASSING )
    {
        Passing(index);
        return;
    }
    if ( launch.kind == SetLaunch::NO_SPACE )
    {
        Hold(index);
        return;
    }
    if ( launch.kind == SetLaunch::REFUSED )
    {
        m_slots.erase(index);
        SetEnd end;
        end.kind = SetEnd::REFUSED;
        end.reason = launch.reason;
        Report(index, end);
        return;
    }

    std::unique_ptr<SetChild> child = m_factory();
    if ( !child->Start(launch.program, launch.args, m_limits.niceness,
                       [this, index] { ChildEnded(index); },
                       [this, index](const char* data, size_t size) {
                           ChildOutput(index, data, size);
                       }) )
    {
        const int error = child->StartError();
        child.reset();
        m_owner.StartFailed(index);
        // Out of processes or descriptors: the file waits for the others
        // to end, and is not failed for it.
        if ( PassingStartError(error) && slot.retries < RETRIES_ALONE )
        {
            Passing(index);
            return;
        }
        m_slots.erase(index);
        SetEnd end;
        end.kind = SetEnd::NOT_STARTED;
        end.startError = error;
        Report(index, end);
        return;
    }
    slot.child = std::move(child);
    slot.state = State::CONVERTING;
    slot.threads = launch.threads;
    slot.stallSeconds = launch.stallSeconds;
    slot.terminated = false;
    slot.stalled = false;
    slot.mark = -1;
    slot.lastProgress = std::chrono::steady_clock::now();
    Watch();
}

// The file waits for a running child to end and free what it lacked, and
// the set keeps to the children it has: a start that found the limits
// reached would find them so again, and another clip failed at its end,
// with no descriptor left to read its output back.
void RunningSet::Passing(size_t index)
{
    size_t converting = 0;
    for ( const auto& slot : m_slots )
        if ( slot.second.state == State::CONVERTING )
            ++converting;
    m_fits = std::min(m_fits, std::max<size_t>(1, converting));
    m_slots[index].state = State::RETRYING;
    RetryLater();
}

// Those that wait for space take no processors yet, but will.
ThreadBudget RunningSet::BudgetFor(size_t index) const
{
    ThreadBudget budget;
    budget.processors = m_limits.processors;
    budget.jobs = m_limits.jobs;
    budget.processRoom = m_limits.processRoom;
    budget.toStart = 1;
    for ( const auto& slot : m_slots )
    {
        if ( slot.first == index )
            continue;
        if ( slot.second.state == State::CONVERTING )
        {
            ++budget.underWay;
            budget.threadsInUse += slot.second.threads;
        }
        else
        {
            ++budget.toStart;
        }
    }
    return budget;
}

void RunningSet::HoldForSpace(size_t index)
{
    // A child that had ended by itself when Stop() came: nothing waits.
    if ( m_stopping )
    {
        SetEnd end;
        end.kind = SetEnd::HELD_AT_STOP;
        Report(index, end);
        return;
    }
    m_slots[index];
    Hold(index);
}

// The file waits with no child; the owner hears once that the set waits.
void RunningSet::Hold(size_t index)
{
    Slot& slot = m_slots[index];
    slot.child.reset();
    slot.state = State::HELD;
    if ( m_diskFull )
        return;
    m_diskFull = true;
    m_owner.SpaceWanted(index);
}

void RunningSet::Pause()
{
    if ( m_paused || m_stopping )
        return;
    m_paused = true;
    for ( auto& slot : m_slots )
        if ( slot.second.child )
            slot.second.child->Pause();
}

void RunningSet::Resume()
{
    if ( !m_paused )
        return;
    m_paused = false;
    bool retrying = false;
    for ( auto& slot : m_slots )
    {
        if ( slot.second.child )
        {
            slot.second.child->Resume();
            // Time on hold is no time without progress.
            slot.second.lastProgress = std::chrono::steady_clock::now();
        }
        retrying = retrying || slot.second.state == State::RETRYING;
    }
    if ( retrying )
        RetryLater();
    StartHeld();
}

void RunningSet::ContinueAfterDiskFull()
{
    if ( !m_diskFull || m_stopping )
        return;
    m_diskFull = false;
    StartHeld();
}

// In file order; one that finds the volume full still waits again, and so
// do those after it.
void RunningSet::StartHeld()
{
    std::vector<size_t> held;
    for ( const auto& slot : m_slots )
        if ( slot.second.state == State::HELD )
            held.push_back(slot.first);
    for ( size_t index : held )
    {
        if ( m_diskFull || m_paused || m_stopping )
            break;
        TryStart(index);
    }
    for ( const auto& slot : m_slots )
        if ( slot.second.state == State::RETRYING )
        {
            RetryLater();
            break;
        }
}

void RunningSet::Stop()
{
    if ( m_stopping )
        return;
    m_stopping = true;
    std::vector<size_t> waiting;
    for ( auto& slot : m_slots )
    {
        Slot& one = slot.second;
        if ( one.state != State::CONVERTING )
            waiting.push_back(slot.first);
        else if ( one.child && one.child->Running() )
        {
            one.terminated = true;
            one.child->Terminate();
        }
    }
    for ( size_t index : waiting )
    {
        SetEnd end;
        end.kind = m_slots[index].state == State::HELD ? SetEnd::HELD_AT_STOP : SetEnd::STOPPED;
        m_slots.erase(index);
        Report(index, end);
    }
    // Terminate() lets a held child go on, so that it can end.
    m_paused = false;
    m_diskFull = false;
}

void RunningSet::RetryLater()
{
    if ( !m_retry )
    {
        m_retry.reset(new wxTimer);
        m_retry->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Retry(); });
    }
    if ( !m_retry->IsRunning() )
        m_retry->StartOnce(m_limits.retryMs);
}

void RunningSet::Retry()
{
    // Resume() and ContinueAfterDiskFull() start the timer again.
    if ( m_paused || m_diskFull )
        return;
    bool othersRunning = false;
    std::vector<size_t> retrying;
    for ( const auto& slot : m_slots )
    {
        othersRunning = othersRunning || slot.second.state == State::CONVERTING;
        if ( slot.second.state == State::RETRYING )
            retrying.push_back(slot.first);
    }
    for ( size_t index : retrying )
    {
        const auto slot = m_slots.find(index);
        if ( m_stopping || slot == m_slots.end() || slot->second.state != State::RETRYING )
            continue;
        // Only while nothing else runs does waiting have an end.
        if ( !othersRunning )
            ++slot->second.retries;
        TryStart(index);
    }
}

void RunningSet::ChildOutput(size_t index, const char* data, size_t size)
{
    const double progress = m_owner.Output(index, data, size);
    const auto slot = m_slots.find(index);
    if ( slot == m_slots.end() || progress <= slot->second.mark )
        return;
    slot->second.mark = progress;
    slot->second.lastProgress = std::chrono::steady_clock::now();
}

void RunningSet::ChildEnded(size_t index)
{
    const auto slot = m_slots.find(index);
    if ( slot == m_slots.end() || !slot->second.child )
        return;
    SetEnd end;
    end.kind = slot->second.stalled      ? SetEnd::STALLED
               : slot->second.terminated ? SetEnd::STOPPED
                                         : SetEnd::EXITED;
    end.status = slot->second.child->Status();
    end.errors = slot->second.child->ErrorTail();
    // The child is told from the event loop, and may go here.
    m_slots.erase(slot);
    m_owner.Ended(index, end);
}

void RunningSet::Report(size_t index, const SetEnd& end)
{
    std::weak_ptr<bool> token = m_alive;
    wxTheApp->CallAfter([this, token, index, end] {
        if ( !token.expired() )
            m_owner.Ended(index, end);
    });
}

void RunningSet::Watch()
{
    if ( !m_watch )
    {
        m_watch.reset(new wxTimer);
        m_watch->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndStalled(); });
    }
    if ( !m_watch->IsRunning() )
    {
        // Often enough that a conversion is ended soon after its limit.
        const int ms = static_cast<int>(std::min(1000.0, m_limits.stallSeconds * 250.0));
        m_watch->Start(std::max(ms, 10));
    }
}

void RunningSet::EndStalled()
{
    // A paused set makes no progress by design; Resume() starts the clocks
    // again.
    if ( m_paused )
        return;
    const auto now = std::chrono::steady_clock::now();
    bool converting = false;
    for ( auto& slot : m_slots )
    {
        Slot& one = slot.second;
        if ( one.state != State::CONVERTING || !one.child || one.terminated || one.stalled )
            continue;
        converting = true;
        const double quiet = std::chrono::duration<double>(now - one.lastProgress).count();
        if ( quiet < one.stallSeconds )
            continue;
        one.stalled = true;
        one.child->Terminate();
    }
    if ( !converting )
        m_watch->Stop();
}
