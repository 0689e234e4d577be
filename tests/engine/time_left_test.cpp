#include "engine_support/files.h"

#include "engine/run_work.h"
#include "engine/time_left.h"

#include <vector>

namespace
{

// A run of files as a table: every look at it, and what the time left
// and the gauge then say.
struct Look
{
    double seconds;
    double done;
    double total;
    double left;       // -1: nothing said
    int permille;
};

void Expect(const std::vector<Look>& looks)
{
    TimeLeft estimate;
    for ( const Look& look : looks )
    {
        estimate.Update(look.seconds, look.done, look.total);
        EXPECT_NEAR(estimate.SecondsLeft(), look.left, 1e-9) << "at " << look.seconds << " s";
        EXPECT_EQ(estimate.Permille(), look.permille) << "at " << look.seconds << " s";
    }
}

TEST(TimeLeft, NothingIsSaidBeforeAConversionHasShownItsRate)
{
    Expect({
        { 0.0, 0, 20, -1, 0 },
        // Too soon to tell.
        { 0.3, 0.1, 20, -1, 5 },
        // Nothing reported yet (a file that failed, its work not known).
        { 0.6, 0, 0, -1, 5 },
        // 1 s of clip in the run's first second: 19 s for the rest.
        { 1.0, 1, 20, 19, 50 },
        { 2.0, 4, 20, 8, 200 },
    });
}

TEST(TimeLeft, ASteadyRunNeverGrowsAndTheGaugeNeverGoesBack)
{
    // 2 s of clip a second, the conversions side by side together.
    Expect({
        { 0.0, 0, 20, -1, 0 },
        { 1.0, 2, 20, 9, 100 },
        // A clip's duration read: the work in all grows, 10 s by the bare
        // estimate. The time left stands still instead.
        { 2.0, 4, 24, 9, 166 },
        { 3.0, 6, 24, 9, 250 },
        { 4.0, 8, 24, 8, 333 },
        // Paused: the seconds stand still, and so does what is shown.
        { 4.0, 8, 24, 8, 333 },
        // Far more work than the bytes said: the time left shows it, the
        // gauge does not go back.
        { 5.0, 10, 40, 15, 333 },
        // Much slower from here (0.8 s of clip a second): that shows too.
        { 15.0, 12, 40, 35, 333 },
        { 16.0, 16, 40, 24, 400 },
    });
}

// A run as a table with the pace of its conversions under way as well.
struct PacedLook
{
    double seconds;
    double done;
    double total;
    double pace;       // -1: none has reported yet
    double left;
};

void ExpectPaced(const std::vector<PacedLook>& looks)
{
    TimeLeft estimate;
    for ( const PacedLook& look : looks )
    {
        estimate.Update(look.seconds, look.done, look.total, look.pace);
        EXPECT_NEAR(estimate.SecondsLeft(), look.left, 1e-9) << "at " << look.seconds << " s";
    }
}

TEST(TimeLeft, ThePaceOfTheConversionsUnderWayHoldsFromTheirFirstReportOn)
{
    // 4 conversions of 8 s of clip a second each, 96 s of clip in all;
    // ffmpeg says nothing for its first half second, so the run's rate so
    // far starts low: a run of 12 clips on 4 processors went so.
    ExpectPaced({
        { 0.0, 0, 96, -1, -1 },
        { 0.4, 0, 96, -1, -1 },
        // The first reports: 32 s of clip a second together, although the
        // run has done 8 s of clip in its first second.
        { 1.0, 8, 96, 32, 2.75 },
        { 2.0, 40, 96, 32, 1.75 },
        // The tail: two left, each faster with the threads the others
        // left, and yet slower together. The run's rate so far (22.4 s of
        // clip a second, 1.79 s left) is a little more than was shown:
        // the time left stands still.
        { 2.5, 56, 96, 20, 1.75 },
    });
    // Before any pace is known the run's own rate counts alone.
    ExpectPaced({
        { 0.0, 0, 20, -1, -1 },
        { 1.0, 2, 20, -1, 9 },
        { 2.0, 4, 20, 6, 16.0 / 6 },
    });
}

TEST(WrittenByNow, FfmpegsLastReportGoesOnAtItsPaceForASecondAtMost)
{
    struct Case
    {
        double written, reportedAfter, sinceReport, byNow;
    };
    const Case cases[] = {
        // 4 s of clip in its first 0.5 s, a quarter second ago: 2 s more.
        { 4, 0.5, 0.25, 6 },
        { 4, 0.5, 0, 4 },
        // Silent for longer than a report takes: no pace beyond a second.
        { 4, 0.5, 3, 12 },
        // Nothing reported, or no time to tell a pace by: a report that
        // came in a burst just after the start.
        { -1, 0.5, 0.25, 0 },
        { 0, 0.5, 0.25, 0 },
        { 4, 0, 0.25, 4 },
        { 30, 0.05, 0.25, 30 },
    };
    for ( const Case& c : cases )
        EXPECT_DOUBLE_EQ(WrittenByNow(c.written, c.reportedAfter, c.sinceReport), c.byNow)
            << c.written << " s written after " << c.reportedAfter << " s, " << c.sinceReport
            << " s ago";
}

TEST(RunWork, FilesWeighByTheirDurationOrByTheirBytesAtTheRateOfTheKnown)
{
    RunWork work;
    work.AddFile(1000);
    work.AddFile(3000);
    work.AddFile(0);
    // Nothing known: a byte for a second, an empty file for one.
    EXPECT_DOUBLE_EQ(work.Total(), 4001);
    work.DurationKnown(1000, 10);
    // 10 s for 1000 bytes: the other clip weighs 30 s, the empty one nothing.
    EXPECT_DOUBLE_EQ(work.Total(), 40);
    EXPECT_DOUBLE_EQ(work.Weight(false, 3000, 0), 30);
    work.Finished(true, 1000, 10);
    work.Finished(false, 0, 0);
    EXPECT_DOUBLE_EQ(work.FinishedWork(), 10);
    work.DurationKnown(3000, 60);
    EXPECT_DOUBLE_EQ(work.Total(), 70);
    work.Finished(true, 3000, 60);
    EXPECT_DOUBLE_EQ(work.FinishedWork(), 70);
}

} // namespace
