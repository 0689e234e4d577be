#include "engine_support/files.h"

#include "engine/run/conversion_paces.h"
#include "engine/run/run_work.h"
#include "engine/run/time_left.h"

#include <vector>

namespace
{

// A run of files as a table: every look at it, the time ahead of its
// conversions (SecondsAhead) then, and what the time left and the gauge
// then say.
struct Look
{
    double seconds;
    double done;
    double total;
    double ahead;      // -1: no conversion has shown its pace yet
    double left;       // -1: nothing said
    int permille;
};

void Expect(const std::vector<Look>& looks)
{
    TimeLeft estimate;
    for ( const Look& look : looks )
    {
        estimate.Update(look.seconds, look.done, look.total, look.ahead);
        EXPECT_NEAR(estimate.SecondsLeft(), look.left, 1e-9) << "at " << look.seconds << " s";
        EXPECT_EQ(estimate.Permille(), look.permille) << "at " << look.seconds << " s";
        EXPECT_EQ(estimate.LookedAt(), look.seconds);
    }
}

TEST(TimeLeft, NothingIsSaidBeforeAConversionHasShownItsPace)
{
    Expect({
        { 0.0, 0, 20, -1, -1, 0 },
        // ffmpeg's first report: a frame or two written, no pace yet.
        { 0.3, 0.1, 20, -1, -1, 5 },
        // Work done, reported in a burst: still no pace. The run's rate so
        // far (19 s left) would be a guess.
        { 0.6, 1, 20, -1, -1, 50 },
        { 1.0, 2, 20, 9, 9, 100 },
        // No pace for a while (those under way have just started): what
        // was said holds.
        { 2.0, 4, 20, -1, 9, 200 },
        { 3.0, 6, 20, 7, 7, 300 },
    });
}

TEST(TimeLeft, ASteadyRunNeverGrowsAndTheGaugeNeverGoesBack)
{
    // 2 s of clip a second, the conversions side by side together.
    Expect({
        { 0.0, 0, 20, -1, -1, 0 },
        { 1.0, 2, 20, 9, 9, 100 },
        // A clip's duration read: the work in all grows, 10 s by the bare
        // estimate. The time left stands still instead.
        { 2.0, 4, 24, 10, 9, 166 },
        { 3.0, 6, 24, 9, 9, 250 },
        { 4.0, 8, 24, 8, 8, 333 },
        // Paused: the seconds stand still, and so does what is shown.
        { 4.0, 8, 24, 8, 8, 333 },
        // Far more work than the bytes said: the time left shows it, the
        // gauge does not go back.
        { 5.0, 10, 40, 15, 15, 333 },
        // Much slower from here (0.8 s of clip a second): that shows too.
        { 15.0, 12, 40, 35, 35, 333 },
        { 16.0, 16, 40, 24, 24, 400 },
        // The tail: two left, slower together. A little more than was
        // shown: the time left stands still.
        { 17.0, 18, 40, 26, 24, 450 },
    });
}

TEST(SecondsAhead, TheFilesLeftGoToTheSlotsInTheirOrderEachAtTheRunsPace)
{
    struct Case
    {
        const char* what;
        RunAhead run;
        double ahead;
    };
    auto waiting = [](int slots, double pace, double overhead, std::vector<double> files) {
        RunAhead run;
        run.slots = slots;
        run.pace = pace;
        run.overhead = overhead;
        run.lastFiles = std::move(files);
        return run;
    };
    auto underWay = [](RunAhead run, std::vector<ConversionAhead> conversions) {
        run.underWay = std::move(conversions);
        return run;
    };
    auto earlier = [](RunAhead run, size_t files, double work) {
        run.earlierFiles = files;
        run.earlierWork = work;
        return run;
    };
    const Case cases[] = {
        { "all equal files", waiting(2, 1, 0, { 10, 10, 10, 10 }), 20 },
        { "each file's start-up", waiting(2, 1, 0.5, { 10, 10, 10, 10 }), 21 },
        { "twice the pace", waiting(2, 2, 0, { 10, 10, 10, 10 }), 10 },
        // The long one last runs alone: 30 s, not the 20 s of all the work
        // on 2 slots.
        { "one long file last", waiting(2, 1, 0, { 5, 5, 5, 5, 20 }), 30 },
        { "one long file first", waiting(2, 1, 0, { 20, 5, 5, 5, 5 }), 20 },
        { "fewer files than slots", waiting(4, 1, 0, { 10, 10 }), 10 },
        { "nothing left", waiting(4, 1, 0.5, {}), 0 },
        { "no pace known", waiting(2, -1, 0, { 10 }), -1 },
        // Under way: 6 s of clip left at its own 2 s a second, half a
        // second of it gone since its report; 4 s at the run's pace; then
        // the file waiting, on the slot free first.
        { "under way, then waiting",
          underWay(waiting(2, 1, 0, { 3 }),
                   { { 6, 2, true, 5, 0.5 }, { 4, -1, true, 1, 0 } }),
          5.5 },
        // Still starting (no report yet): what is left of a start-up, then
        // its clip at the run's pace.
        { "still starting", underWay(waiting(2, 1, 0.5, {}), { { 10, -1, false, 0.2, 0.2 } }),
          10.3 },
        // No pace of the run's yet: that of the conversions under way.
        { "the paces under way",
          underWay(waiting(2, -1, 0, { 6 }), { { 6, 2, true, 1, 0 }, { 12, 4, true, 1, 0 } }),
          5 },
        // Ten files before the last one, 10 s of clip each, together: as
        // if all eleven were dealt out one by one (6 on a slot).
        { "earlier files together", earlier(waiting(2, 2, 0.5, { 10 }), 10, 100), 33 },
        // They keep the free slot busy first, beside a long one under way.
        { "earlier files beside a long one",
          earlier(underWay(waiting(2, 1, 0, { 5 }), { { 20, 1, true, 1, 0 } }), 1, 10), 20 },
    };
    for ( const Case& c : cases )
        EXPECT_NEAR(SecondsAhead(c.run), c.ahead, 1e-9) << c.what;
}

TEST(ConversionPaces, APaceFromTheFirstReportOnAndTheRestOfEachFileBesides)
{
    struct Case
    {
        ConversionReports reports;
        double pace;
    };
    const Case cases[] = {
        // Measured here: the first report after 0.26 s with a frame or two
        // written, the next after 0.76 s.
        { { 0.26, 0.04, 0.76, 5.24 }, 10.4 },
        // Two reports in a burst, or only one: no pace.
        { { 0.26, 0.04, 0.36, 5.24 }, -1 },
        { { 0.26, 0.04, 0.26, 0.04 }, -1 },
        { { -1, 0, 0.5, 2 }, -1 },
    };
    for ( const Case& c : cases )
        EXPECT_NEAR(ReportedPace(c.reports), c.pace, 1e-9)
            << c.reports.firstAt << " to " << c.reports.lastAt;

    ConversionPaces paces;
    EXPECT_EQ(paces.Pace(), -1);
    EXPECT_EQ(paces.Overhead(), 0);
    // One that never reported counts for nothing.
    paces.Add({}, 0.2);
    EXPECT_EQ(paces.Pace(), -1);
    // 10 s of clip a second from its first report on; it took 1.4 s for
    // 11 s of clip: 0.3 s besides.
    paces.Add({ 0.3, 1, 1.3, 11 }, 1.4);
    EXPECT_NEAR(paces.Pace(), 10, 1e-9);
    EXPECT_NEAR(paces.Overhead(), 0.3, 1e-9);
    // One under way at 10 s a second from the start: nothing besides, so
    // far.
    paces.Add({ 0.2, 2, 0.7, 7 });
    EXPECT_NEAR(paces.Pace(), 10, 1e-9);
    EXPECT_NEAR(paces.Overhead(), 0.15, 1e-9);
    // A short clip, its two reports in a burst: no pace, and yet its time.
    paces.Add({ 0.3, 0.5, 0.35, 2 }, 0.6);
    EXPECT_NEAR(paces.Pace(), 10, 1e-9);
    EXPECT_NEAR(paces.Overhead(), (1.4 + 0.7 + 0.6 - 2.0) / 3, 1e-9);

    // Only clips that convert in a moment: the pace of those that ended,
    // start-ups and all; one under way that has shown its header, none.
    ConversionPaces quick;
    quick.Add({ 0.26, 0.04, 0.26, 0.04 });
    EXPECT_EQ(quick.Pace(), -1);
    quick.Add({ 0.3, 0.5, 0.35, 2 }, 0.5);
    EXPECT_NEAR(quick.Pace(), 4, 1e-9);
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
