// The whole decode before a clip goes runs beside the event loop: the loop
// turns meanwhile, Stop and the run's end wait for it, and the log, the
// outputs and the deletions are those of a decode on the loop's thread.
// The real ffmpeg; a hold keeps each decode from starting until the test
// lets it go, so that nothing depends on how long a decode takes.
#include "engine_support/console_loop.h"
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"
#include "engine/texts/log_texts.h"
#include "engine/run/run_read_back.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace
{

// Holds each decode as it is about to start until Let(), or until it is
// told to give up; counts those held at once.
class HeldReadBacks
{
public:
    HeldReadBacks()
    {
        SetReadBackHold([this](const std::atomic<bool>& giveUp) { Hold(giveUp); });
    }
    ~HeldReadBacks()
    {
        Let();
        SetReadBackHold(nullptr);
    }

    int Held()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    int Most()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_most;
    }
    void Let()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_let = true;
        m_changed.notify_all();
    }

private:
    void Hold(const std::atomic<bool>& giveUp)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_most = std::max(m_most, ++m_held);
        // The flag is no event of its own: it is looked at now and then.
        while ( !m_let && !giveUp )
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        --m_held;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_held = 0;
    int m_most = 0;
    bool m_let = false;
};

// Every event queued before it is handled when this returns.
void TurnLoop()
{
    bool turned = false;
    wxTheApp->CallAfter([&turned] { turned = true; });
    ASSERT_TRUE(RunConsoleLoopUntil([&turned] { return turned; }));
}

class ReadBackThreadsTest : public ::testing::Test
{
protected:
    wxString Clip(int n) const { return m_tmp.File(wxString::Format("MVI_%04d.AVI", n)); }

    // Clips of lengths of their own, so that side by side their
    // conversions and decodes end out of list order.
    std::vector<wxString> MakeClips(int count)
    {
        std::vector<wxString> clips;
        for ( int n = 1; n <= count; ++n )
        {
            clips.push_back(Clip(n));
            MakeClip(clips.back(), "320x240", 0.4 + 0.3 * ((n * 5) % 7));
        }
        m_before = ContentSums(m_tmp.Path());
        return clips;
    }

    // Each clip is where it was with its content, or deleted with its
    // output beside it.
    void ExpectNothingLost(const std::vector<wxString>& clips, const FakeHost& host)
    {
        const std::map<wxString, size_t> after = ContentSums(m_tmp.Path());
        for ( const wxString& clip : clips )
        {
            const wxString name = wxFileName(clip).GetFullName();
            const bool deleted =
                std::find(host.deleted.begin(), host.deleted.end(), clip) != host.deleted.end();
            if ( deleted )
            {
                EXPECT_FALSE(wxFileExists(clip)) << name;
                wxFileName output(clip);
                output.SetExt("MPG");
                EXPECT_TRUE(wxFileExists(output.GetFullPath())) << name;
            }
            else
            {
                ASSERT_TRUE(after.count(name)) << name;
                EXPECT_EQ(after.at(name), m_before.at(name)) << name;
            }
        }
    }

    // The outputs and their folder's index gone, as before a first run.
    void RemoveOutputs(int count)
    {
        std::vector<wxString> files{ m_tmp.File(".reelpress-outputs") };
        for ( int n = 1; n <= count; ++n )
            files.push_back(m_tmp.File(wxString::Format("MVI_%04d.MPG", n)));
        for ( const wxString& file : files )
            if ( wxFileExists(file) )
                ASSERT_TRUE(wxRemoveFile(file));
    }

    // The outputs' contents; the index's lines carry the clips' times.
    std::map<wxString, size_t> OutputSums() const
    {
        std::map<wxString, size_t> outputs;
        for ( const auto& file : ContentSums(m_tmp.Path()) )
            if ( file.first.EndsWith(".MPG") )
                outputs.insert(file);
        return outputs;
    }

    static RunSettings Settings(int jobs)
    {
        RunSettings settings = RealFfmpegDeleting("MPG");
        settings.jobs = jobs;
        // One thread each at any number of jobs: the same bytes out.
        settings.processors = 1;
        settings.countLine = true;
        return settings;
    }

    TempDir m_tmp;
    std::map<wxString, size_t> m_before;
};

TEST_F(ReadBackThreadsTest, TheLoopTurnsWhileAnOutputIsReadBack)
{
    const std::vector<wxString> clips = MakeClips(1);
    FakeHost plain;
    {
        ConversionRun run(plain, plain.Plan(Settings(1), clips));
        ASSERT_TRUE(RunToEnd(run, plain));
    }
    ASSERT_EQ(plain.deleted, clips);
    RemoveOutputs(1);
    MakeClips(1);

    HeldReadBacks held;
    FakeHost host;
    ConversionRun run(host, host.Plan(Settings(1), clips));
    wxTheApp->CallAfter([&run] { run.Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil([&held] { return held.Held() == 1; }));
    // A timer of the window's fires, and the run waits.
    bool fired = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&fired](wxTimerEvent&) { fired = true; });
    timer.StartOnce(1);
    ASSERT_TRUE(RunConsoleLoopUntil([&fired] { return fired; }));
    EXPECT_EQ(host.ended, 0);
    EXPECT_TRUE(host.logs.empty());
    EXPECT_TRUE(wxFileExists(clips[0]));
    // Its conversion is done, and shown so.
    EXPECT_DOUBLE_EQ(run.WorkDone(), run.WorkTotal());

    held.Let();
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }));
    EXPECT_EQ(host.logs, plain.logs);
    EXPECT_EQ(host.deleted, clips);
    ExpectNothingLost(clips, host);
}

TEST_F(ReadBackThreadsTest, StopWhileAnOutputIsReadBackKeepsItsClip)
{
    const std::vector<wxString> clips = MakeClips(2);
    HeldReadBacks held;
    FakeHost host;
    ConversionRun run(host, host.Plan(Settings(1), clips));
    wxTheApp->CallAfter([&run] { run.Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil([&held] { return held.Held() == 1; }));
    run.Stop();
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }));
    const wxString log = host.Log();
    EXPECT_NE(log.Find(KeptText(clips[0], READ_BACK_STOPPED)), wxNOT_FOUND) << log;
    EXPECT_TRUE(host.deleted.empty());
    ExpectNothingLost(clips, host);
    for ( const wxString& clip : clips )
        EXPECT_TRUE(wxFileExists(clip));
}

TEST_F(ReadBackThreadsTest, ThreeJobsGiveTheLogAndTheDeletionsOfOne)
{
    std::map<int, FakeHost> hosts;
    std::map<int, std::map<wxString, size_t>> folders;
    for ( const int jobs : { 1, 3 } )
    {
        SCOPED_TRACE(jobs);
        RemoveOutputs(6);
        const std::vector<wxString> clips = MakeClips(6);
        HeldReadBacks held;
        FakeHost& host = hosts[jobs];
        ConversionRun run(host, host.Plan(Settings(jobs), clips));
        wxTheApp->CallAfter([&run] { run.Start(); });
        // Conversions go on while the decodes are held, until as many
        // decodes wait as are under way: no more of them at once than
        // there are jobs.
        const size_t converted = std::min(clips.size(), static_cast<size_t>(2 * jobs));
        ASSERT_TRUE(RunConsoleLoopUntil(
            [&] { return host.converted.size() == converted && held.Held() == jobs; }));
        TurnLoop();
        EXPECT_EQ(held.Most(), jobs);
        held.Let();
        ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }));
        ExpectNothingLost(clips, host);
        std::sort(host.deleted.begin(), host.deleted.end());
        EXPECT_EQ(host.deleted, clips);
        folders[jobs] = OutputSums();
    }
    EXPECT_EQ(hosts[3].logs, hosts[1].logs);
    EXPECT_EQ(hosts[3].deleted, hosts[1].deleted);
    EXPECT_EQ(folders[3], folders[1]);
}

TEST_F(ReadBackThreadsTest, ARunDestroyedWhileOutputsAreReadBackLeavesNoDecode)
{
    // The first decode held, the second waiting for it (one job).
    const std::vector<wxString> clips = MakeClips(2);
    HeldReadBacks held;
    FakeHost host;
    std::unique_ptr<ConversionRun> run(new ConversionRun(host, host.Plan(Settings(1), clips)));
    wxTheApp->CallAfter([&run] { run->Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil(
        [&] { return host.converted.size() == clips.size() && held.Held() == 1; }));
    // As a quit does, after a Stop whose ends are not handed back yet: the
    // decode gives up, and what it hands back after finds no run.
    run->Stop();
    run.reset();
    EXPECT_EQ(held.Held(), 0);
    TurnLoop();
    EXPECT_EQ(host.ended, 0);
    EXPECT_TRUE(host.deleted.empty());
    ExpectNothingLost(clips, host);
}

} // namespace
