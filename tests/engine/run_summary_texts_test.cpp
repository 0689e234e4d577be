// The texts of what a run saved and of the summary after its closing line.
#include "engine_support/files.h"

#include "engine/log_texts.h"
#include "engine/number_format.h"

#include <clocale>
#include <string>

namespace
{

// Typed as wxFileOffset so that the products below are worked out in that type: 3 * GB is
// 3221225472, more than a 32-bit int holds.
const wxFileOffset KB = 1024;
const wxFileOffset MB = KB * 1024;
const wxFileOffset GB = MB * 1024;

// The unit is chosen by the number as it is rounded for showing, not by the bare byte count. KB is
// the smallest unit, so 512 bytes are 0.5 KB and nothing at all is 0.0 KB.
TEST(FormatByteSize, TheLargestUnitOfTwoToTheTenThatShowsAtLeastOne)
{
    struct Case { wxFileOffset bytes; const char* text; };
    const Case cases[] = {
        { 0, "0.0 KB" },
        { 512, "0.5 KB" },
        { KB, "1.0 KB" },
        { 1000 * KB, "1000.0 KB" },
        // As shown, 1023.99 KB would be 1024.0 KB: it is a megabyte.
        { MB - 1, "1.0 MB" },
        { MB, "1.0 MB" },
        { 7759462, "7.4 MB" },
        { 218 * MB, "218.0 MB" },
        { GB + GB / 2, "1.5 GB" },
        // Gigabytes are the largest unit, as in the disk-space field.
        { 5 * 1024 * GB, "5120.0 GB" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
}

// What was saved is in less out, and the percentage is out of in: 3 GB less half a GB is 2.5 GB,
// and 0.5 / 3 is 16.7%. An output as large as its clips, or larger, saves nothing; 1092617 bytes
// still show as 1.0 MB, so only the 104.2% tells of the growth. With nothing converted there is no
// percentage, as there is nothing to divide by.
TEST(SavedText, WhatTheClipsCameToAndWhenNothingWasSaved)
{
    struct Case { wxFileOffset in, out; const char* text, *status; };
    const Case cases[] = {
        { 218 * MB, 7759462, "Saved 210.6 MB: 218.0 MB of clips became 7.4 MB (3.4%)",
          "Saved 210.6 MB: 218.0 MB became 7.4 MB" },
        { 3 * GB, GB / 2, "Saved 2.5 GB: 3.0 GB of clips became 512.0 MB (16.7%)",
          "Saved 2.5 GB: 3.0 GB became 512.0 MB" },
        { MB, 1092617, "Saved nothing: 1.0 MB of clips became 1.0 MB (104.2%)",
          "Saved nothing: 1.0 MB became 1.0 MB" },
        { 4 * KB, 4 * KB, "Saved nothing: 4.0 KB of clips became 4.0 KB (100.0%)",
          "Saved nothing: 4.0 KB became 4.0 KB" },
        { 0, 0, "Saved nothing: no file was converted", "Saved nothing: no file was converted" },
    };
    for ( const Case& c : cases )
    {
        EXPECT_EQ(SavedText(c.in, c.out), c.text);
        EXPECT_EQ(SavedStatusText(c.in, c.out), c.status);
    }
}

TEST(SavedText, APointInALocaleThatWritesAComma)
{
    // Copied into a string, since a later setlocale call may overwrite the text this pointer leads
    // to.
    const std::string saved = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the German locale is missing: tools/setup-debian test makes it";
    EXPECT_EQ(SavedText(218 * MB, 7759462), "Saved 210.6 MB: 218.0 MB of clips became 7.4 MB (3.4%)");
    // The locale belongs to the whole process, so the tests that follow would run in German
    // without this. The check above is an EXPECT, which lets the test get here even when the text
    // differs.
    setlocale(LC_ALL, saved.c_str());
}

std::vector<wxString> Names(const char* prefix, int count)
{
    std::vector<wxString> names;
    for ( int n = 1; n <= count; ++n )
        names.push_back(wxString::Format("%s%d.MOV", prefix, n));
    return names;
}

// One summary is changed step by step, so each expected text also rests on the fields set earlier.
TEST(RunSummaryText, SavedFailedDeclinedAndNotStarted)
{
    RunSummary summary;
    summary.bytesIn = 218 * MB;
    summary.bytesOut = 7759462;
    EXPECT_EQ(RunSummaryText(summary), "Saved 210.6 MB: 218.0 MB of clips became 7.4 MB (3.4%)\n");

    // A name is shown as the log shows names: no line of its own.
    summary.failed = { { "/c/MVI_7.AVI", "The clip cannot be read: Invalid data found" },
                       { "/c/odd\nname.AVI", "ffmpeg could not be started" } };
    summary.declined = { "/c/MVI_3.AVI" };
    EXPECT_EQ(RunSummaryText(summary),
              "Saved 210.6 MB: 218.0 MB of clips became 7.4 MB (3.4%)\n"
              "2 files failed:\n"
              "    /c/MVI_7.AVI: The clip cannot be read: Invalid data found\n"
              "    /c/odd\\nname.AVI: ffmpeg could not be started\n"
              "1 file not converted, since its output exists and Rename was answered No:\n"
              "    /c/MVI_3.AVI\n");

    // Only the files not started of a stopped run are told of.
    summary.failed.resize(1);
    summary.declined = Names("/c/", 5);
    // Three files are set as not started while stopped is still false, so the text below must not
    // mention them.
    summary.notStarted = 3;
    EXPECT_EQ(RunSummaryText(summary).AfterFirst('\n'),
              "1 file failed:\n"
              "    /c/MVI_7.AVI: The clip cannot be read: Invalid data found\n"
              "5 files not converted, since their outputs exist and Rename was answered No:\n"
              "    /c/1.MOV\n    /c/2.MOV\n    /c/3.MOV\n    /c/4.MOV\n    /c/5.MOV\n");
    summary.stopped = true;
    EXPECT_TRUE(RunSummaryText(summary).EndsWith(
        "    /c/5.MOV\n3 files not started, since the run was stopped\n"));

    // More than a few declined ones are counted, not named.
    summary.failed.clear();
    // Five names were listed above and 24 are not, so the line has neither a colon nor names under
    // it.
    summary.declined = Names("/c/", 24);
    summary.notStarted = 0;
    EXPECT_EQ(RunSummaryText(summary),
              "Saved 210.6 MB: 218.0 MB of clips became 7.4 MB (3.4%)\n"
              "24 files not converted, since their outputs exist and Rename was answered No\n");
}

} // namespace
