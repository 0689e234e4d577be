// The texts of what a run saved and of the summary after its closing line.
#include "engine_support/files.h"

#include "engine/texts/log_pieces.h"
#include "engine/texts/log_texts.h"
#include "engine/texts/number_format.h"

#include <wx/stopwatch.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

// File offsets rather than ints, so that sizes such as 375 * MB and 5 * 1024 * GB are multiplied
// in the wider type.
const wxFileOffset KB = 1024;
const wxFileOffset MB = KB * 1024;
const wxFileOffset GB = MB * 1024;

// Texts go in through Add and come out through HandOn, which passes pieces to the function it is
// given and returns true once none are left. However the texts are cut, each piece must end with a
// line end, and the pieces joined must give the texts back in order, with nothing lost or
// repeated.
TEST(LogPieces, LongTextsGoOnInPiecesOfWholeLinesAndShortOnesWhole)
{
    // Each of the 5000 lines has 68 characters, so the list comes to 340000.
    wxString longList;
    for ( int n = 0; n < 5000; ++n )
        longList += wxString::Format("    /media/card/DCIM/%03dCANON/MVI_%04d.AVI: "
                                     "The clip cannot be read\n", n / 100, n);
    // Three times the size of a piece and without a line end inside, so it cannot be cut and has
    // to go on whole.
    const wxString longLine(3 * LogPieces::PIECE_CHARS, 'x');
    // A count of 0 in pieces means that the exact number is not laid down: the check at the end
    // then asks only for more than 2, that is, more pieces than there were texts.
    struct Case { const char* what; std::vector<wxString> texts; size_t pieces; };
    const Case cases[] = {
        { "short texts", { "2 files processed. 0 errors\n", "Saved 2.0 MB\n" }, 2 },
        { "a long list", { "1 files processed. 5000 errors\n", longList }, 0 },
        { "a line longer than a piece", { longLine + "\n", "end\n" }, 2 },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        LogPieces pieces;
        wxString all;
        for ( const wxString& text : c.texts )
        {
            pieces.Add(text);
            all += text;
        }
        std::vector<wxString> logged;
        const wxStopWatch turn;
        // No time at all: a turn hands nothing on.
        EXPECT_FALSE(pieces.HandOn([&](const wxString& t) { logged.push_back(t); }, turn, -1));
        EXPECT_TRUE(logged.empty());
        // Each call gets a new stopwatch, so each turn starts with its full time; a single one
        // running on through the loop could use up the limit and leave the later turns nothing.
        while ( !pieces.HandOn([&](const wxString& t) { logged.push_back(t); }, wxStopWatch(), 1000) )
            ;
        EXPECT_TRUE(pieces.Empty());
        wxString joined;
        for ( const wxString& piece : logged )
        {
            EXPECT_TRUE(piece.EndsWith("\n"));
            // The 100 characters on top leave room for the 68-character line that may carry a
            // piece past its size. Only the one overlong line may go beyond that.
            EXPECT_TRUE(piece.length() <= LogPieces::PIECE_CHARS + 100 || piece == longLine + "\n");
            joined += piece;
        }
        EXPECT_EQ(joined, all);
        if ( c.pieces > 0 )
            EXPECT_EQ(logged.size(), c.pieces);
        else
            EXPECT_GT(logged.size(), 2u);
    }
}

// Rounding comes before the choice of unit, and there is no unit below KB or above GB. 7759462
// bytes are a hair under 7.4 MB and round up to it, which is why the tests below use that number.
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

// The two texts share their sizes, but the status leaves out the words about clips and the
// percentage. For the first case, 218.0 less 7.4 is 210.6, and 7.4 / 218 is 3.4%. When out is not
// below in, the text says that nothing was saved instead of giving a negative size.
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

// Number formatting in C follows the locale, and the German one would give 210,6; the texts must
// keep the point whatever the locale is.
TEST(SavedText, APointInALocaleThatWritesAComma)
{
    // The name is copied because the returned pointer may not hold good after the next setlocale
    // call.
    const std::string saved = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the German locale is missing: tools/setup-debian test makes it";
    EXPECT_EQ(SavedText(218 * MB, 7759462), "Saved 210.6 MB: 218.0 MB of clips became 7.4 MB (3.4%)");
    setlocale(LC_ALL, saved.c_str());
}

// Numbers the names from 1, so Names("/c/", 5) gives /c/1.MOV to /c/5.MOV.
std::vector<wxString> Names(const char* prefix, int count)
{
    std::vector<wxString> names;
    for ( int n = 1; n <= count; ++n )
        names.push_back(wxString::Format("%s%d.MOV", prefix, n));
    return names;
}

TEST(RunSummaryText, SavedFailedDeclinedAndNotStarted)
{
    RunSummary summary;
    // All three converted clips were also deleted, with the same sizes in both pairs of fields.
    // That, together with deleteInputs, makes the summary open with what was saved and not with
    // what the outputs take.
    summary.converted = summary.deleted = 3;
    summary.bytesIn = summary.deletedIn = 218 * MB;
    summary.bytesOut = summary.deletedOut = 7759462;
    summary.deleteInputs = true;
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
    summary.notStarted = 3;
    // The first line, on what was saved, is cut off here, as it has not changed since the check
    // above.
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
    summary.declined = Names("/c/", 24);
    // The run still counts as stopped, but with no file left unstarted there is no line about it.
    summary.notStarted = 0;
    EXPECT_EQ(RunSummaryText(summary),
              "Saved 210.6 MB: 218.0 MB of clips became 7.4 MB (3.4%)\n"
              "24 files not converted, since their outputs exist and Rename was answered No\n");
}

// Deleted clips give a line on what was saved, and clips still there give one on what their
// outputs take and what deleting them would free. A run with both gives both lines, while its
// status tells only of the saving.
TEST(DiskText, FreedWhenTheClipsWentAndWhatTheOutputsTakeWhenTheyStayed)
{
    // The fields in and out cover all converted files, deletedIn and deletedOut only those whose
    // clips were deleted, so the kept ones are the difference. In the case with 3 converted and 2
    // deleted, one clip of 7 - 5 = 2 MB is left with an output of 1 - 0.5 = 0.5 MB: 25.0% of it,
    // and 1.5 MB to be freed.
    struct Case
    {
        bool deleting;
        int converted, deleted;
        wxFileOffset in, out, deletedIn, deletedOut;
        const char* text;
        const char* status;
    };
    const Case cases[] = {
        { false, 23, 0, 375 * MB, 7549747, 0, 0,
          "The 23 outputs take 7.2 MB, 1.9% of their clips: deleting the clips would free 367.8 MB",
          "Outputs: 7.2 MB, 1.9% of 375.0 MB" },
        { false, 1, 0, 2 * MB, MB / 2,  0, 0,
          "The output takes 512.0 KB, 25.0% of its clip: deleting the clip would free 1.5 MB",
          "Outputs: 512.0 KB, 25.0% of 2.0 MB" },
        { false, 2, 0, MB, 1092617, 0, 0,
          "The 2 outputs take 1.0 MB, 104.2% of their clips: they are no smaller than the clips",
          "Outputs: 1.0 MB, 104.2% of 1.0 MB" },
        { false, 0, 0, 0, 0, 0, 0, "No file was converted", "No file was converted" },
        { true, 2, 2, 5 * MB, MB / 2, 5 * MB, MB / 2,
          "Saved 4.5 MB: 5.0 MB of clips became 512.0 KB (10.0%)",
          "Saved 4.5 MB: 5.0 MB became 512.0 KB" },
        // One clip was kept (damaged): its output came on top of it.
        { true, 3, 2, 7 * MB, MB, 5 * MB, MB / 2,
          "Saved 4.5 MB: 5.0 MB of clips became 512.0 KB (10.0%)\n"
          "The output takes 512.0 KB, 25.0% of its clip: deleting the clip would free 1.5 MB",
          "Saved 4.5 MB: 5.0 MB became 512.0 KB" },
        // None deleted although they were to go: what the outputs take.
        { true, 1, 0, 2 * MB, MB / 2, 0, 0,
          "The output takes 512.0 KB, 25.0% of its clip: deleting the clip would free 1.5 MB",
          "Outputs: 512.0 KB, 25.0% of 2.0 MB" },
        { true, 0, 0, 0, 0, 0, 0, "Saved nothing: no file was converted",
          "Saved nothing: no file was converted" },
    };
    for ( const Case& c : cases )
    {
        RunSummary summary;
        summary.deleteInputs = c.deleting;
        summary.converted = c.converted;
        summary.deleted = c.deleted;
        summary.bytesIn = c.in;
        summary.bytesOut = c.out;
        summary.deletedIn = c.deletedIn;
        summary.deletedOut = c.deletedOut;
        EXPECT_EQ(DiskText(summary), c.text);
        EXPECT_EQ(DiskStatusText(summary), c.status);
        // The same rule stated apart from the table: the word Saved appears only if clips were to
        // be deleted, and then only if some were or if nothing was converted. A run that deleted
        // none of its converted clips must not claim a saving.
        EXPECT_EQ(DiskText(summary).Find("Saved") != wxNOT_FOUND, c.deleting && (c.deleted > 0 ||
                                                                    c.converted == 0));
    }
}

TEST(RunSummaryText, DamagedClipsAreListedWithWhatWasWrong)
{
    RunSummary summary;
    summary.converted = 2;
    summary.bytesIn = 2 * MB;
    summary.bytesOut = MB;
    // With 1.35 of 3.0 read, 1.65 is missing, and 1.65 / 3.0 is the 55% in the text.
    summary.damaged = { { "/c/cut.MP4", DamageShortText(1.35, 3.0) } };
    EXPECT_EQ(RunSummaryText(summary),
              "The 2 outputs take 1.0 MB, 50.0% of their clips: deleting the clips would free 1.0 MB\n"
              "1 file damaged, converted as far as it could be read:\n"
              "    /c/cut.MP4: its last 55% could not be read\n");
    // When clips are to be deleted, the heading adds that the damaged ones were kept. The second
    // entry also turns the heading to the plural.
    summary.deleteInputs = true;
    summary.damaged.emplace_back("/c/bad.AVI", DamageErrorsText("overread 8"));
    EXPECT_TRUE(RunSummaryText(summary).EndsWith(
        "2 files damaged, converted as far as they could be read and kept:\n"
        "    /c/cut.MP4: its last 55% could not be read\n"
        "    /c/bad.AVI: ffmpeg found errors in it (overread 8)\n")) << RunSummaryText(summary);
    // The same short text serves the log's own message on a damaged clip, which begins with a line
    // end and a row of stars so that it stands apart.
    EXPECT_EQ(DamagedText(DamageShortText(1.35, 3.0)),
              "\n*********** The clip is damaged: its last 55% could not be read\n");
}

} // namespace
