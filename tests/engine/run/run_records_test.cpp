/*
 * Ends six of seven files in different ways, then checks that the counts, the byte totals and the
 * closing summary all follow from those same records.
 */
#include <gtest/gtest.h>

#include "engine/run/run_records.h"

namespace
{

TEST(RunRecords, CountsBytesAndSummaryAreReadFromTheRecords)
{
    RunRecords records(7);
    for ( const char* input : { "a", "b", "c", "d", "e", "f", "g" } )
        records.Add(input);
    // An added file stands at Outcome::None until Finish is called for its index.
    EXPECT_EQ(records.Finished(), 0u);

    records[0].bytesIn = 1000;
    records[0].bytesOut = 400;
    records[0].deleted = true;
    records.Finish(0, Outcome::Converted);
    records[1].bytesIn = 500;
    records[1].bytesOut = 300;
    // Damage leaves the outcome alone: "b" counts as converted, bytes included, and is listed as
    // damaged besides.
    records[1].damage = "its last 10% could not be read";
    records.Finish(1, Outcome::Converted);
    records[2].reason = "not a clip";
    records.Finish(2, Outcome::Failed);
    records.Finish(3, Outcome::Declined);
    // A mark beside the outcome, so "e" shows up in two of the summary's lists.
    records[4].larger = true;
    records.Finish(4, Outcome::Already);
    records.Finish(5, Outcome::NotStarted);
    // A file that is stopped finishes once, whatever is said of it later.
    records.Finish(5, Outcome::NotStarted);

    EXPECT_EQ(records.Finished(), 6u);
    EXPECT_EQ(records.Count(Outcome::Converted), 2);
    EXPECT_EQ(records.Count(Outcome::Failed), 1);
    // "g", added but never finished.
    EXPECT_EQ(records.Count(Outcome::None), 1);
    EXPECT_EQ(records.BytesIn(), 1500);
    EXPECT_EQ(records.BytesOut(), 700);

    const RunSummary summary = records.Summary(true, true);
    EXPECT_EQ(summary.converted, 2);
    EXPECT_EQ(summary.bytesIn, 1500);
    EXPECT_EQ(summary.bytesOut, 700);
    EXPECT_TRUE(summary.deleteInputs);
    // Only "a" was marked deleted: its 1000 and 400 bytes, not the 1500 and 700 of both
    // conversions.
    EXPECT_EQ(summary.deleted, 1);
    EXPECT_EQ(summary.deletedIn, 1000);
    EXPECT_EQ(summary.deletedOut, 400);
    ASSERT_EQ(summary.damaged.size(), 1u);
    EXPECT_EQ(summary.damaged[0].first, "b");
    ASSERT_EQ(summary.failed.size(), 1u);
    EXPECT_EQ(summary.failed[0].second, "not a clip");
    EXPECT_EQ(summary.declined, std::vector<wxString>{ "d" });
    EXPECT_EQ(summary.alreadyConverted, std::vector<wxString>{ "e" });
    EXPECT_EQ(summary.larger, std::vector<wxString>{ "e" });
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.notStarted, 1);
}

} // namespace
