#include "engine_support/files.h"

#include "engine/run_work.h"
#include "engine/time_left.h"

#include <vector>

namespace
{

TEST(ScheduleSeconds, TheTailTakesLongerThanItsShareOfTheWork)
{
    using List = std::vector<double>;
    struct Case { List underWay; List toStart; int slots; double rate; double seconds; };
    const Case cases[] = {
        // Nothing left.
        { {}, {}, 4, 2, 0 },
        // One file after the other.
        { { 4 }, { 6, 10 }, 1, 2, 10 },
        // Side by side, each slot taking the next file as it comes free.
        { { 4, 8 }, { 6, 2 }, 2, 2, 5 },
        // 4 slots and a 20 s clip started last: the clip is the tail,
        // whatever the share of the whole (36 s over 4 slots: 4.5 s).
        { { 2, 2, 2 }, { 2, 2, 2, 4, 20 }, 4, 2, 11 },
        // More under way than slots (a --jobs lower than before): all go on.
        { { 3, 3, 3 }, {}, 2, 1, 3 },
        // No rate, no time.
        { { 3 }, {}, 2, 0, -1 },
    };
    for ( const Case& c : cases )
        EXPECT_DOUBLE_EQ(ScheduleSeconds(c.underWay, c.toStart, c.slots, c.rate), c.seconds)
            << c.underWay.size() << " under way, " << c.toStart.size() << " to start";
}

// A run of files as a table: every look at it, and what the time left
// and the gauge then say.
struct Look
{
    double seconds;
    double done;
    double total;
    std::vector<double> underWay;
    std::vector<double> toStart;
    double left;       // -1: nothing said
    int permille;
};

void Expect(const std::vector<Look>& looks, int slots)
{
    TimeLeft estimate;
    for ( const Look& look : looks )
    {
        estimate.Update(look.seconds, look.done, look.total, look.underWay, look.toStart, slots);
        EXPECT_NEAR(estimate.SecondsLeft(), look.left, 1e-9) << "at " << look.seconds << " s";
        EXPECT_EQ(estimate.Permille(), look.permille) << "at " << look.seconds << " s";
    }
}

TEST(TimeLeft, NothingIsSaidBeforeAConversionHasShownItsRate)
{
    // 2 files of 10 s, one at a time, 2 s of clip a second once it goes;
    // the run takes half a second to start the first.
    Expect({
        { 0.0, 0, 20, {}, { 10, 10 }, -1, 0 },
        { 0.5, 0, 20, { 10 }, { 10 }, -1, 0 },
        { 0.8, 0.6, 20, { 9.4 }, { 10 }, -1, 30 },
        // Half a second of conversion gave 1 s of clip: 4.5 s for the rest
        // of this one, 5 s for the next.
        { 1.0, 1, 20, { 9 }, { 10 }, 9.5, 50 },
        { 1.5, 2, 20, { 8 }, { 10 }, 9, 100 },
        { 2.5, 4, 20, { 6 }, { 10 }, 8, 200 },
    }, 1);
}

TEST(TimeLeft, ASteadyRunNeverGrowsAndTheGaugeNeverGoesBack)
{
    // Two side by side at 1 s of clip a second each; the work in all grows
    // at 2 s when a clip's duration is read (it was weighed by its bytes),
    // and a little noise at 3 s makes the bare estimate grow by a second.
    Expect({
        { 0.0, 0, 20, { 5, 5 }, { 5, 5 }, -1, 0 },
        { 1.0, 2, 20, { 4, 4 }, { 5, 5 }, 9, 100 },
        // 10 s by the bare estimate: the time left stands still instead.
        { 2.0, 4, 24, { 3, 3 }, { 7, 7 }, 9, 166 },
        { 3.0, 6, 24, { 2, 3 }, { 7, 7 }, 9, 250 },
        { 4.0, 8, 24, { 1, 1 }, { 7, 7 }, 8, 333 },
        // Paused: the seconds stand still, and so does what is shown.
        { 4.0, 8, 24, { 1, 1 }, { 7, 7 }, 8, 333 },
        // Much slower from here (10 s of clip in 28 s of conversions): that
        // does show.
        { 14.0, 10, 24, { 6, 6 }, { 2 }, 22.4, 416 },
    }, 2);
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
