// The running set with children of the test's own, which start, fail to
// start, write and end when the test says so: no process is run. The
// tests of a real child are child_process_test.cpp's.
#include "engine_support/console_loop.h"
#include "engine_support/files.h"

#include "engine/process/running_set.h"

#include <wx/app.h>

#include <errno.h>
#include <signal.h>

#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// What the test knows of one child the set made; it outlives the child.
struct Record
{
    int id = 0;
    wxArrayString args;
    int niceness = 0;
    bool running = false;
    bool paused = false;
    bool terminated = false;
    bool gone = false;
    int status = 0;
    SetChild::Done done;
    SetChild::Output output;

    // From the test's body, which is the event loop's as the set sees it.
    void End(int code)
    {
        running = false;
        status = code;
        if ( !gone && done )
            done();
    }
    void Write(const std::string& text)
    {
        if ( !gone && running && output )
            output(text.data(), text.size());
    }
};

// The children of one set, in the order they started, and the errors the
// next starts fail with.
struct Children
{
    std::vector<std::shared_ptr<Record>> started;
    std::deque<int> failures;
    // Every start fails with this, once failures are used up; 0: none.
    int alwaysFail = 0;
    int tries = 0;

    SetChildFactory Factory();
    Record& operator[](size_t n) { return *started.at(n); }
};

class FakeChild : public SetChild
{
public:
    explicit FakeChild(Children& all) : m_all(all), m_record(std::make_shared<Record>()) {}
    ~FakeChild() override
    {
        m_record->gone = true;
        m_record->running = false;
    }

    bool Start(const wxString&, const wxArrayString& args, int niceness, Done done,
               Output output) override
    {
        ++m_all.tries;
        if ( !m_all.failures.empty() || m_all.alwaysFail )
        {
            m_error = m_all.failures.empty() ? m_all.alwaysFail : m_all.failures.front();
            if ( !m_all.failures.empty() )
                m_all.failures.pop_front();
            return false;
        }
        m_record->id = 1000 + static_cast<int>(m_all.started.size());
        m_record->args = args;
        m_record->niceness = niceness;
        m_record->running = true;
        m_record->done = std::move(done);
        m_record->output = std::move(output);
        m_all.started.push_back(m_record);
        return true;
    }
    int StartError() const override { return m_error; }
    // Ends as a process does, a little later, by the signal.
    void Terminate() override
    {
        m_record->terminated = true;
        m_record->paused = false;
        std::weak_ptr<Record> record = m_record;
        wxTheApp->CallAfter([record] {
            if ( auto alive = record.lock() )
                if ( alive->running )
                    alive->End(-SIGTERM);
        });
    }
    void Pause() override { m_record->paused = true; }
    void Resume() override { m_record->paused = false; }
    bool Running() const override { return m_record->running; }
    int Status() const override { return m_record->status; }
    std::string ErrorTail() const override { return "tail of " + std::to_string(m_record->id); }
    int Id() const override { return m_record->id; }

private:
    Children& m_all;
    std::shared_ptr<Record> m_record;
    int m_error = 0;
};

SetChildFactory Children::Factory()
{
    return [this] { return std::unique_ptr<SetChild>(new FakeChild(*this)); };
}

// The owner's side: each try of a file goes as planned for it (ready when
// nothing is planned), and everything the set tells is kept.
struct Owner : RunningSet::Owner
{
    std::map<size_t, std::deque<SetLaunch::Kind>> plans;
    std::vector<size_t> tried;
    std::vector<bool> mayWait;
    std::vector<ThreadBudget> budgets;
    std::vector<size_t> startFailed;
    std::vector<size_t> spaceWanted;
    std::vector<std::pair<size_t, SetEnd>> ends;
    std::map<size_t, double> written;
    // Inside a call of the set, as nothing is told.
    bool inside = false;
    RunningSet* set = nullptr;

    SetLaunch PrepareStart(size_t index, const ThreadBudget& budget, bool wait) override
    {
        tried.push_back(index);
        mayWait.push_back(wait);
        budgets.push_back(budget);
        SetLaunch launch;
        launch.kind = SetLaunch::READY;
        auto& plan = plans[index];
        if ( !plan.empty() )
        {
            launch.kind = plan.front();
            plan.pop_front();
        }
        launch.program = "ffmpeg";
        launch.args.Add(wxString::Format("file%lu", static_cast<unsigned long>(index)));
        launch.threads = 2;
        launch.stallSeconds = 1.0;
        launch.reason = "no reason";
        return launch;
    }
    void StartFailed(size_t index) override { startFailed.push_back(index); }
    double Output(size_t index, const char*, size_t size) override
    {
        return written[index] += static_cast<double>(size);
    }
    void SpaceWanted(size_t index) override { spaceWanted.push_back(index); }
    void Ended(size_t index, const SetEnd& end) override
    {
        EXPECT_FALSE(inside) << "told of file " << index << " from inside a call of the set";
        ends.push_back({ index, end });
    }

    // What the set was asked, as it is asked: never told anything meanwhile.
    template <typename Call> void Do(Call call)
    {
        inside = true;
        call();
        inside = false;
    }

    std::vector<size_t> Ended() const
    {
        std::vector<size_t> files;
        for ( const auto& end : ends )
            files.push_back(end.first);
        return files;
    }
    SetEnd::Kind KindOf(size_t index) const
    {
        for ( const auto& end : ends )
            if ( end.first == index )
                return end.second.kind;
        ADD_FAILURE() << "file " << index << " did not end";
        return SetEnd::EXITED;
    }
};

class RunningSetTest : public ::testing::Test
{
protected:
    RunningSet& MakeSet(int jobs)
    {
        RunningSet::Limits limits;
        limits.jobs = jobs;
        limits.processors = 8;
        limits.niceness = 10;
        limits.stallSeconds = 1.0;
        limits.retryMs = 2;
        m_set.reset(new RunningSet(m_owner, limits, m_children.Factory()));
        return *m_set;
    }

    void Start(size_t index)
    {
        m_owner.Do([&] { m_set->Start(index); });
    }

    Owner m_owner;
    Children m_children;
    std::unique_ptr<RunningSet> m_set;
};

TEST_F(RunningSetTest, StartsAsManyAsAllowedAndTellsEachEndOnceFromTheLoop)
{
    RunningSet& set = MakeSet(2);
    EXPECT_TRUE(set.CanStartMore());
    Start(0);
    EXPECT_TRUE(set.CanStartMore());
    Start(1);
    EXPECT_FALSE(set.CanStartMore());
    EXPECT_EQ(set.Count(), 2u);
    ASSERT_EQ(m_children.started.size(), 2u);
    EXPECT_EQ(m_children[0].args, ArgList({ "file0" }));
    EXPECT_EQ(m_children[0].niceness, 10);
    EXPECT_EQ(set.ChildIds(), (std::vector<int>{ 1000, 1001 }));
    // The second knows of the first: its threads, and itself to start.
    ASSERT_EQ(m_owner.budgets.size(), 2u);
    EXPECT_EQ(m_owner.budgets[1].processors, 8);
    EXPECT_EQ(m_owner.budgets[1].jobs, 2);
    EXPECT_EQ(m_owner.budgets[1].underWay, 1);
    EXPECT_EQ(m_owner.budgets[1].threadsInUse, 2);
    EXPECT_EQ(m_owner.budgets[1].toStart, 1u);

    m_children[1].End(3);
    ASSERT_EQ(m_owner.ends.size(), 1u);
    EXPECT_EQ(m_owner.ends[0].first, 1u);
    EXPECT_EQ(m_owner.ends[0].second.kind, SetEnd::EXITED);
    EXPECT_EQ(m_owner.ends[0].second.status, 3);
    EXPECT_EQ(m_owner.ends[0].second.errors, "tail of 1001");
    EXPECT_TRUE(set.CanStartMore());
    EXPECT_TRUE(set.Converting(0));
    EXPECT_FALSE(set.Converting(1));
    EXPECT_EQ(set.ChildIds(), (std::vector<int>{ 1000 }));

    // A file the owner refuses never runs, and is told of later.
    m_owner.plans[2] = { SetLaunch::REFUSED };
    Start(2);
    EXPECT_EQ(m_children.tries, 2);
    EXPECT_EQ(m_owner.ends.size(), 1u);
    m_children[0].End(0);
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_owner.ends.size() == 3; }, 60000));
    EXPECT_EQ(m_owner.KindOf(2), SetEnd::REFUSED);
    EXPECT_EQ(m_owner.ends.back().second.reason, "no reason");
    RunConsoleLoopFor(20);
    EXPECT_EQ(m_owner.Ended(), (std::vector<size_t>{ 1, 0, 2 }));
    EXPECT_EQ(set.Count(), 0u);
}

// Out of processes or descriptors, a start waits and is tried again; any
// other reason ends the file as not started.
TEST_F(RunningSetTest, AStartThatFailsForWantOfResourcesIsTriedAgain)
{
    for ( int error : { EAGAIN, EMFILE, ENFILE, ENOMEM, ENOENT } )
    {
        SCOPED_TRACE(error);
        m_owner = Owner();
        m_children.started.clear();
        m_children.tries = 0;
        RunningSet& set = MakeSet(2);
        m_children.failures = { error, error };
        Start(0);
        EXPECT_EQ(m_owner.startFailed, (std::vector<size_t>{ 0 }));
        if ( error == ENOENT )
        {
            EXPECT_TRUE(m_owner.ends.empty());
            EXPECT_EQ(set.Count(), 0u);
            ASSERT_TRUE(RunConsoleLoopUntil([this] { return !m_owner.ends.empty(); }, 60000));
            EXPECT_EQ(m_owner.ends[0].second.kind, SetEnd::NOT_STARTED);
            EXPECT_EQ(m_owner.ends[0].second.startError, ENOENT);
            continue;
        }
        // It keeps its place meanwhile.
        EXPECT_EQ(set.Count(), 1u);
        EXPECT_FALSE(set.Converting(0));
        ASSERT_TRUE(RunConsoleLoopUntil([this] { return !m_children.started.empty(); }, 60000));
        EXPECT_EQ(m_children.tries, 3);
        EXPECT_EQ(m_owner.tried, (std::vector<size_t>{ 0, 0, 0 }));
        EXPECT_TRUE(set.Converting(0));
        EXPECT_TRUE(m_owner.ends.empty());
    }
}

// A start that found the limits reached would find them so again: the set
// keeps to the children it has, and the file waits for one of them.
TEST_F(RunningSetTest, OnceAStartFindsTheLimitsReachedNoMoreRunSideBySide)
{
    for ( int error : { EMFILE, EAGAIN } )
    {
        SCOPED_TRACE(error);
        m_owner = Owner();
        m_children.started.clear();
        RunningSet& set = MakeSet(4);
        Start(0);
        Start(1);
        m_children.failures = { error };
        Start(2);
        EXPECT_EQ(set.Count(), 3u);
        EXPECT_FALSE(set.CanStartMore());
        m_children[0].End(0);
        ASSERT_TRUE(RunConsoleLoopUntil([&] { return set.Converting(2); }, 60000));
        EXPECT_FALSE(set.CanStartMore());
        m_children[1].End(0);
        ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_owner.ends.size() == 2; }, 60000));
        EXPECT_TRUE(set.CanStartMore());
        m_children[2].End(0);
        ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_owner.ends.size() == 3; }, 60000));
        for ( const auto& end : m_owner.ends )
            EXPECT_EQ(end.second.kind, SetEnd::EXITED);
    }
}

// The room the system's limits leave bounds the children side by side,
// and it is told to the owner for their threads.
TEST_F(RunningSetTest, TheSystemsLimitsBoundTheChildrenSideBySide)
{
    struct Case
    {
        SystemRoom room;
        int jobs;
        int processRoom;
    } const cases[] = {
        { { -1, -1 }, 64, -1 },
        { { 1000, -1 }, 64, -1 },
        { { 48, -1 }, 3, -1 },
        { { 0, -1 }, 1, -1 },
        { { -1, 20 }, 6, 12 },
        { { -1, 3 }, 1, 0 },
    };
    for ( const Case& c : cases )
    {
        m_owner = Owner();
        m_children.started.clear();
        RunningSet& set = MakeSet(64);
        set.FitTo(c.room);
        int started = 0;
        while ( set.CanStartMore() && started < 100 )
            Start(static_cast<size_t>(started++));
        EXPECT_EQ(started, c.jobs) << c.room.descriptors << " descriptors, " << c.room.processes
                                   << " processes";
        EXPECT_EQ(m_owner.budgets.back().jobs, c.jobs);
        EXPECT_EQ(m_owner.budgets.back().processRoom, c.processRoom);
        set.Stop();
        ASSERT_TRUE(RunConsoleLoopUntil([&] { return set.Count() == 0; }, 60000));
    }
}

// While another child runs, it will free what is wanted: the file waits as
// long as that takes. Alone, it fails after so many tries.
TEST_F(RunningSetTest, WaitingForResourcesEndsOnlyWhenNothingElseRuns)
{
    RunningSet& set = MakeSet(2);
    Start(0);
    m_children.alwaysFail = EAGAIN;
    Start(1);
    // Past the tries it would have alone; each is a turn of the loop, which
    // a busy machine may give late.
    ASSERT_TRUE(RunConsoleLoopUntil([this] {
        return m_children.tries > RunningSet::RETRIES_ALONE + 5;
    }, 60000));
    EXPECT_TRUE(m_owner.ends.empty());
    for ( bool wait : m_owner.mayWait )
        EXPECT_TRUE(wait);

    m_children[0].End(0);
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_owner.ends.size() == 2; }, 60000));
    EXPECT_EQ(m_owner.KindOf(1), SetEnd::NOT_STARTED);
    EXPECT_EQ(m_owner.ends[1].second.startError, EAGAIN);
    // The owner was told, at its last try, that it may wait no more.
    EXPECT_FALSE(m_owner.mayWait.back());
    EXPECT_EQ(set.Count(), 0u);
}

TEST_F(RunningSetTest, APauseHoldsEveryChildAndEveryStart)
{
    RunningSet& set = MakeSet(3);
    Start(0);
    m_children.failures = { EMFILE };
    Start(1);
    m_owner.Do([&] { set.Pause(); });
    EXPECT_TRUE(set.Paused());
    EXPECT_TRUE(m_children[0].paused);
    EXPECT_FALSE(set.CanStartMore());
    // Neither a retry nor a stall while paused.
    RunConsoleLoopFor(400);
    EXPECT_EQ(m_children.started.size(), 1u);
    EXPECT_FALSE(m_children[0].terminated);

    m_owner.Do([&] { set.Resume(); });
    EXPECT_FALSE(m_children[0].paused);
    // The retry goes on; a third would find the limit that the second did.
    EXPECT_FALSE(set.CanStartMore());
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_children.started.size() == 2; }, 60000));
    EXPECT_TRUE(m_owner.ends.empty());
}

TEST_F(RunningSetTest, AFullVolumeHoldsTheStartsUntilContinueThenInOrder)
{
    RunningSet& set = MakeSet(4);
    Start(0);
    m_owner.plans[1] = { SetLaunch::NO_SPACE };
    Start(1);
    EXPECT_TRUE(set.WaitingForSpace());
    EXPECT_FALSE(set.CanStartMore());
    EXPECT_EQ(m_owner.spaceWanted, (std::vector<size_t>{ 1 }));
    // A conversion that found it full as it wrote waits too; the owner
    // heard already.
    m_owner.plans[0] = { SetLaunch::READY };
    m_children[0].End(1);
    m_owner.Do([&] { set.HoldForSpace(0); });
    EXPECT_EQ(m_owner.spaceWanted, (std::vector<size_t>{ 1 }));
    EXPECT_EQ(set.Count(), 2u);
    RunConsoleLoopFor(50);
    EXPECT_EQ(m_owner.tried, (std::vector<size_t>{ 0, 1 }));

    m_owner.Do([&] { set.ContinueAfterDiskFull(); });
    EXPECT_FALSE(set.WaitingForSpace());
    EXPECT_EQ(m_owner.tried, (std::vector<size_t>{ 0, 1, 0, 1 }));
    EXPECT_EQ(m_children.started.size(), 3u);
    EXPECT_TRUE(set.Converting(0));
    EXPECT_TRUE(set.Converting(1));
    // Both run again; nothing more was told.
    EXPECT_EQ(m_owner.Ended(), (std::vector<size_t>{ 0 }));
}

TEST_F(RunningSetTest, StopEndsEveryChildAndEveryWaitEachOnce)
{
    RunningSet& set = MakeSet(4);
    Start(0);
    m_children.failures = { EAGAIN };
    Start(1);
    m_owner.plans[2] = { SetLaunch::NO_SPACE };
    Start(2);
    m_owner.Do([&] { set.Pause(); });
    m_owner.Do([&] { set.Stop(); });
    EXPECT_TRUE(m_children[0].terminated);
    EXPECT_FALSE(m_children[0].paused);
    EXPECT_FALSE(set.Paused());
    EXPECT_FALSE(set.WaitingForSpace());
    EXPECT_FALSE(set.CanStartMore());
    // Too late: it never starts, and comes back all the same.
    Start(3);
    EXPECT_EQ(m_owner.tried, (std::vector<size_t>{ 0, 1, 2 }));

    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_owner.ends.size() == 4; }, 60000));
    EXPECT_EQ(m_owner.KindOf(0), SetEnd::STOPPED);
    EXPECT_EQ(m_owner.KindOf(1), SetEnd::STOPPED);
    EXPECT_EQ(m_owner.KindOf(2), SetEnd::HELD_AT_STOP);
    EXPECT_EQ(m_owner.KindOf(3), SetEnd::STOPPED);
    // A child that had ended by itself before the stop, told after it,
    // and found the volume full: it ends again, for good.
    m_owner.Do([&] { set.HoldForSpace(4); });
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_owner.ends.size() == 5; }, 60000));
    EXPECT_EQ(m_owner.KindOf(4), SetEnd::HELD_AT_STOP);
    RunConsoleLoopFor(50);
    EXPECT_EQ(m_owner.ends.size(), 5u);
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_TRUE(set.ChildIds().empty());
}

TEST_F(RunningSetTest, AChildThatMakesNoProgressIsEnded)
{
    MakeSet(2);
    Start(0);
    Start(1);
    // The second reports more and more as the loop goes; the first nothing.
    // A second without a report is long beside a turn of the loop, even on
    // a busy machine.
    ASSERT_TRUE(RunConsoleLoopUntil([this] {
        m_children[1].Write("x");
        return m_children[0].terminated;
    }, 60000));
    EXPECT_FALSE(m_children[1].terminated);
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return !m_owner.ends.empty(); }, 60000));
    EXPECT_EQ(m_owner.ends[0].first, 0u);
    EXPECT_EQ(m_owner.ends[0].second.kind, SetEnd::STALLED);
    EXPECT_EQ(m_owner.ends[0].second.status, -SIGTERM);
}

} // namespace
