// Short of descriptors or processes, a run starts fewer conversions side
// by side instead of failing clips: the same clips convert at any --jobs.
#include "engine_support/console_loop.h"
#include "engine_support/fake_host.h"
#include "engine_support/fake_run_fixture.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"
#include "engine/ffmpeg/error_reasons.h"
#include "engine/texts/log_texts.h"
#include "engine/process/system_room.h"

#include <wx/app.h>

#include <errno.h>
#include <unistd.h>

#include <memory>

namespace
{

TEST(SystemRoom, TheFreeDescriptorsAreThoseBelowTheLimit)
{
    std::unique_ptr<DescriptorLimit> limit(new DescriptorLimit(40));
    ASSERT_TRUE(limit->IsOk());
    const SystemRoom room = RoomNow();
    limit.reset();
    EXPECT_EQ(room.descriptors, 40);
    // The superuser is held to no limit of processes.
    if ( getuid() == 0 )
        EXPECT_EQ(room.processes, -1);
}

TEST(SystemRoom, AFailureThatRemainsNamesTheLimit)
{
    EXPECT_EQ(StartErrorReason(EMFILE, "other"), wxString(REASON_TOO_MANY_FILES));
    EXPECT_EQ(StartErrorReason(ENFILE, "other"), wxString(REASON_TOO_MANY_FILES));
    EXPECT_EQ(StartErrorReason(EAGAIN, "other"), wxString(REASON_TOO_MANY_PROCESSES));
    EXPECT_EQ(StartErrorReason(ENOENT, "other"), "other");
    EXPECT_EQ(wxString(REASON_TOO_MANY_PROCESSES),
              "Too many processes are running: the system's limit of processes is reached");
}

class SystemRoomRunTest : public FakeRunTest
{
};

// 64 side by side would take more descriptors than the limit leaves: every
// clip is converted all the same, as at --jobs 1. Before the run kept to
// what fit, 23 of these 100 failed, "Too many files are open", each one
// retried until no conversion was left to wait for, again and again.
TEST_F(SystemRoomRunTest, UnderADescriptorLimitEveryClipIsConvertedAtAnyJobs)
{
    std::vector<wxString> inputs;
    for ( int n = 0; n < 100; ++n )
    {
        inputs.push_back(InFolder(wxString::Format("MVI_%04d.MKV", n)));
        WriteClip(inputs.back(), 20000);
    }
    RunSettings settings;
    settings.ffmpeg = m_fake.Path();
    settings.format = "MPG";
    settings.jobs = 64;
    FakeHost host;
    ConversionRun run(host, host.Plan(settings, inputs));
    // Tightened from within the loop, once the loop's own descriptors are
    // open.
    std::unique_ptr<DescriptorLimit> limit;
    wxTheApp->CallAfter([&] {
        limit.reset(new DescriptorLimit(8));
        run.Start();
    });
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }, 120000)) << host.Log();
    ASSERT_TRUE(limit && limit->IsOk());
    limit.reset();
    EXPECT_EQ(host.Log().Find("***"), wxNOT_FOUND) << host.Log();
    EXPECT_NE(host.Log().Find("100 files processed. 0 errors\n"), wxNOT_FOUND) << host.Log();
    EXPECT_EQ(host.converted.size(), inputs.size());
}

} // namespace
