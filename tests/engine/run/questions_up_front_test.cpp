// The rename questions come before the run's first conversion, in its
// plan, and the run then goes on without waiting for anyone; yet the log,
// the outputs, the deletions and ffmpeg's calls are what one conversion
// after the other gave with the same answers. With the fake ffmpeg, no
// window.
#include "engine_support/fake_ffmpeg.h"
#include "engine_support/fake_host.h"
#include "engine_support/fake_run_fixture.h"
#include "engine_support/files.h"
#include "engine_support/run_traces.h"

#include "engine/texts/log_texts.h"
#include "engine/plan/selection.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

namespace
{

struct UpFrontCase
{
    const char* name;
    // Made in the folder of clips: a readable clip padded to the size, or
    // with size 0 a file that cannot be read.
    std::vector<std::pair<const char*, size_t>> files;
    // Selected by name in this order; none: the folder run of the first
    // file's extension.
    std::vector<const char*> named;
    const char* failOn;   // the fake fails conversions of inputs holding it
    bool deleteInputs;
    // The questions in the order they come, with their answers.
    std::vector<FakeHost::Answer> answers;
    // How many of them come once conversions are under way: those that
    // cannot be known before (an earlier input was to be deleted, and was
    // not).
    size_t askedDuringRun;
    // What one conversion after the other gave, the same answers given to
    // the same questions (a name that only an earlier file of the run
    // makes was answered Yes, or as the standing answer said); "{F}" for
    // the folder of clips.
    const char* log;
    const char* folder;
    const char* conversions;
};

class QuestionsUpFrontTest : public FakeRunTest
{
protected:
    void EmptyFolder()
    {
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_folder);
        m_fake.ForgetCalls();
    }
};

const FakeHost::Answer YES = { true, false };
const FakeHost::Answer NO = { false, false };
const FakeHost::Answer YES_FOR_THE_REST = { true, true };
const FakeHost::Answer NO_FOR_THE_REST = { false, true };

const UpFrontCase CASES[] = {
    { "a folder of every kind",
      { { "MVI_1-slow.MOV", 4500 }, { "MVI_2-broken.MOV", 4000 }, { "MVI_3.MOV", 5000 },
        { "MVI_3.MPG", 7 }, { "MVI_4-unreadable.MOV", 0 }, { "MVI_5.MOV", 7000 },
        { "MVI_5.MPG", 8 }, { "MVI_6-slow.MOV", 8000 }, { "MVI_7.MOV", 9000 },
        { "MVI_10.MOV", 10000 }, { "MVI_20.MOV", 11000 }, { "MVI_20_1.MOV", 12000 },
        { "MVI_20.MPG", 9 } },
      {}, "broken", true, { YES, NO, YES }, 0,
      "Convert {F}/MVI_1-slow.MOV -> MVI_1-slow.MPG (qscale 4) \t         4kB ->          4kB \tCR=1.00   Done\n"
      "File {F}/MVI_1-slow.MOV deleted\n"
      "Convert {F}/MVI_2-broken.MOV -> MVI_2-broken.MPG (qscale 4) \n"
      "*********** Error executing ffmpeg\n"
      "            ffmpeg ended with exit status 1 and gave no reason\n"
      "Convert {F}/MVI_3.MOV -> MVI_3_1.MPG (qscale 4) \t         4kB ->          4kB \tCR=1.00   Done\n"
      "File {F}/MVI_3.MOV deleted\n"
      "Convert {F}/MVI_4-unreadable.MOV -> MVI_4-unreadable.MPG (qscale 4) \n"
      "*********** Error executing ffmpeg\n"
      "            The clip cannot be read: Invalid data found when processing input\n"
      "Convert {F}/MVI_6-slow.MOV -> MVI_6-slow.MPG (qscale 4) \t         7kB ->          4kB \tCR=1.75   Done\n"
      "File {F}/MVI_6-slow.MOV deleted\n"
      "Convert {F}/MVI_7.MOV -> MVI_7.MPG (qscale 4) \t         8kB ->          4kB \tCR=2.00   Done\n"
      "File {F}/MVI_7.MOV deleted\n"
      "Convert {F}/MVI_10.MOV -> MVI_10.MPG (qscale 4) \t         9kB ->          4kB \tCR=2.25   Done\n"
      "File {F}/MVI_10.MOV deleted\n"
      "Convert {F}/MVI_20.MOV -> MVI_20_1.MPG (qscale 4) \t        10kB ->          4kB \tCR=2.50   Done\n"
      "File {F}/MVI_20.MOV deleted\n"
      "Convert {F}/MVI_20_1.MOV -> MVI_20_1_1.MPG (qscale 4) \t        11kB ->          4kB \tCR=2.75   Done\n"
      "File {F}/MVI_20_1.MOV deleted\n"
      "7 files processed. 3 errors\n",
      "MVI_1-slow.MPG 4096\n"
      "MVI_10.MPG 4096\n"
      "MVI_2-broken.MOV 4000\n"
      "MVI_20.MPG 931\n"
      "MVI_20_1.MPG 4096\n"
      "MVI_20_1_1.MPG 4096\n"
      "MVI_3.MPG 931\n"
      "MVI_3_1.MPG 4096\n"
      "MVI_4-unreadable.MOV 6000\n"
      "MVI_5.MOV 7000\n"
      "MVI_5.MPG 931\n"
      "MVI_6-slow.MPG 4096\n"
      "MVI_7.MPG 4096\n",
      "{F}/MVI_1-slow.MOV\n"
      "{F}/MVI_10.MOV\n"
      "{F}/MVI_2-broken.MOV\n"
      "{F}/MVI_20.MOV\n"
      "{F}/MVI_20_1.MOV\n"
      "{F}/MVI_3.MOV\n"
      "{F}/MVI_6-slow.MOV\n"
      "{F}/MVI_7.MOV\n" },
    { "a declined name makes no clash",
      { { "MVI_20.MOV", 2000 }, { "MVI_20_1.MOV", 5000 }, { "MVI_20.MPG", 9 } },
      {}, "", true, { NO }, 0,
      "Convert {F}/MVI_20_1.MOV -> MVI_20_1.MPG (qscale 4) \t         4kB ->          4kB \tCR=1.00   Done\n"
      "File {F}/MVI_20_1.MOV deleted\n"
      "1 files processed. 1 errors\n",
      "MVI_20.MOV 2000\n"
      "MVI_20.MPG 931\n"
      "MVI_20_1.MPG 4096\n",
      "{F}/MVI_20_1.MOV\n" },
    { "no for the rest",
      { { "c.MOV", 2000 }, { "c.MPG", 9 }, { "x.MOV", 3000 }, { "x.AVI", 4000 } },
      { "c.MOV", "x.MOV", "x.AVI" }, "", false, { NO_FOR_THE_REST }, 0,
      "Convert {F}/x.MOV -> x.MPG (qscale 4) \t         2kB ->          4kB \tCR=0.50   Done\n"
      "1 files processed. 2 errors\n",
      "c.MOV 2000\n"
      "c.MPG 931\n"
      "x.AVI 4000\n"
      "x.MOV 3000\n"
      "x.MPG 4096\n",
      "{F}/x.MOV\n" },
    { "yes for the rest",
      { { "c.MOV", 2000 }, { "c.MPG", 9 }, { "x.MOV", 3000 }, { "x.AVI", 4000 } },
      { "c.MOV", "x.MOV", "x.AVI" }, "", false, { YES_FOR_THE_REST }, 0,
      "Convert {F}/c.MOV -> c_1.MPG (qscale 4) \t         1kB ->          4kB \tCR=0.25   Done\n"
      "Convert {F}/x.MOV -> x.MPG (qscale 4) \t         2kB ->          4kB \tCR=0.50   Done\n"
      "Convert {F}/x.AVI -> x_1.MPG (qscale 4) \t         3kB ->          4kB \tCR=0.75   Done\n"
      "3 files processed. 0 errors\n",
      "c.MOV 2000\n"
      "c.MPG 931\n"
      "c_1.MPG 4096\n"
      "x.AVI 4000\n"
      "x.MOV 3000\n"
      "x.MPG 4096\n"
      "x_1.MPG 4096\n",
      "{F}/c.MOV\n"
      "{F}/x.AVI\n"
      "{F}/x.MOV\n" },
    { "a deleted input frees its name",
      { { "a.MPG", 5000 }, { "a.MOV", 6000 } },
      { "a.MPG", "a.MOV" }, "", true, { YES }, 0,
      "Convert {F}/a.MPG -> a_1.MPG (qscale 4) \t         4kB ->          4kB \tCR=1.00   Done\n"
      "File {F}/a.MPG deleted\n"
      "Convert {F}/a.MOV -> a.MPG (qscale 4) \t         5kB ->          4kB \tCR=1.25   Done\n"
      "File {F}/a.MOV deleted\n"
      "2 files processed. 0 errors\n",
      "a.MPG 4096\n"
      "a_1.MPG 4096\n",
      "{F}/a.MOV\n"
      "{F}/a.MPG\n" },
    { "an input kept after all",
      { { "a.MPG", 2000 }, { "a.MOV", 6000 } },
      { "a.MPG", "a.MOV" }, "a.MPG", true, { YES, YES }, 1,
      "Convert {F}/a.MPG -> a_1.MPG (qscale 4) \n"
      "*********** Error executing ffmpeg\n"
      "            ffmpeg ended with exit status 1 and gave no reason\n"
      "Convert {F}/a.MOV -> a_1.MPG (qscale 4) \t         5kB ->          4kB \tCR=1.25   Done\n"
      "File {F}/a.MOV deleted\n"
      "1 files processed. 1 errors\n",
      "a.MPG 2000\n"
      "a_1.MPG 4096\n",
      "{F}/a.MOV\n"
      "{F}/a.MPG\n" },
    { "a name an earlier file fails to make",
      { { "x.MOV", 2000 }, { "x.AVI", 3000 } },
      { "x.MOV", "x.AVI" }, ".MOV", false, {}, 0,
      "Convert {F}/x.MOV -> x.MPG (qscale 4) \n"
      "*********** Error executing ffmpeg\n"
      "            ffmpeg ended with exit status 1 and gave no reason\n"
      "Convert {F}/x.AVI -> x.MPG (qscale 4) \t         2kB ->          4kB \tCR=0.50   Done\n"
      "1 files processed. 1 errors\n",
      "x.AVI 3000\n"
      "x.MOV 2000\n"
      "x.MPG 4096\n",
      "{F}/x.AVI\n"
      "{F}/x.MOV\n" },
    { "a name an earlier file makes",
      { { "x.MOV", 2000 }, { "x.AVI", 3000 } },
      { "x.MOV", "x.AVI" }, "", false, {}, 0,
      "Convert {F}/x.MOV -> x.MPG (qscale 4) \t         1kB ->          4kB \tCR=0.25   Done\n"
      "Convert {F}/x.AVI -> x_1.MPG (qscale 4) \t         2kB ->          4kB \tCR=0.50   Done\n"
      "2 files processed. 0 errors\n",
      "x.AVI 3000\n"
      "x.MOV 2000\n"
      "x.MPG 4096\n"
      "x_1.MPG 4096\n",
      "{F}/x.AVI\n"
      "{F}/x.MOV\n" },
};

TEST_F(QuestionsUpFrontTest, TheSameAnswersGiveWhatOneAfterTheOtherGave)
{
    for ( const UpFrontCase& c : CASES )
    {
        for ( int jobs : { 1, 4 } )
        {
            SCOPED_TRACE(testing::Message() << c.name << ", jobs " << jobs);
            EmptyFolder();
            for ( const auto& file : c.files )
            {
                if ( file.second == 0 )
                    WriteFile(InFolder(file.first), 6000, 'n');
                else
                    WriteClip(InFolder(file.first), file.second);
            }
            m_fake.Set("FAKE_FAIL_ON", c.failOn);
            // Side by side, the slow ones end after those that follow them.
            m_fake.Set("FAKE_SLOW_ON", "slow");
            m_fake.Set("FAKE_SLOW_SECONDS", "0.6");
            // As the window selects them: an extension in a folder, or a list.
            Selection selection;
            if ( c.named.empty() )
            {
                selection.SelectExtension(m_folder, wxFileName(c.files[0].first).GetExt());
            }
            else
            {
                std::vector<wxString> paths;
                for ( const char* name : c.named )
                    paths.push_back(InFolder(name));
                selection.SelectList(paths);
            }
            const std::vector<wxString> inputs = selection.Inputs();
            RunSettings settings;
            settings.ffmpeg = m_fake.Path();
            settings.format = "MPG";
            settings.sizeChoice = 1;
            settings.deleteInputs = c.deleteInputs;
            settings.jobs = std::min<int>(jobs, static_cast<int>(inputs.size()));
            settings.leaveOutMarked = c.named.empty();

            FakeHost host(c.answers);
            std::vector<size_t> startedWhenAsked;
            host.onQuestion = [&] {
                startedWhenAsked.push_back(ConversionsStarted(m_fake.Calls()));
            };
            ConversionRun run(host, host.Plan(settings, inputs));
            ASSERT_TRUE(RunToEnd(run, host));
            EXPECT_EQ(host.questions.size(), c.answers.size());

            // The summary last.
            std::vector<wxString> logs = host.logs;
            if ( !logs.empty() )
                logs.pop_back();
            wxString log;
            for ( const wxString& text : logs )
                log += text;
            EXPECT_EQ(Placeheld(log, m_folder), c.log);
            EXPECT_EQ(FolderState(m_folder), c.folder);
            EXPECT_EQ(ConvertedInputs(m_fake.Calls(), m_folder), c.conversions);
            // The questions that can be known come before any conversion.
            size_t during = 0;
            for ( size_t started : startedWhenAsked )
                during += started > 0;
            EXPECT_EQ(during, c.askedDuringRun);
            EXPECT_EQ(static_cast<size_t>(host.askedAtTurn), c.askedDuringRun);
            for ( size_t n = 0; n + c.askedDuringRun < startedWhenAsked.size(); ++n )
                EXPECT_EQ(startedWhenAsked[n], 0u) << "question " << n + 1;
        }
    }
}

// Stop (or a quit) while a question is open: the plan given up, or the
// file that asks at its turn, and every file after it, are not started;
// an answer that comes after all counts for nothing.
TEST_F(QuestionsUpFrontTest, AStopWhileAQuestionIsOpenStartsNothingMore)
{
    WriteClip(InFolder("a.MOV"), 2000);
    WriteClip(InFolder("a.MPG"), 2000);
    WriteClip(InFolder("b.MOV"), 3000);
    RunSettings settings;
    settings.ffmpeg = m_fake.Path();
    settings.format = "MPG";
    settings.deleteInputs = true;
    const wxString before = FolderState(m_folder);
    {
        SCOPED_TRACE("the plan's question");
        RunPlan plan(settings, { InFolder("a.MOV"), InFolder("b.MOV") });
        ASSERT_EQ(plan.NextQuestion(), PlanStep::Question);
        FakeHost host;
        ConversionRun run(host, plan);
        ASSERT_TRUE(RunToEnd(run, host));
        ASSERT_EQ(host.logs.size(), 2u);
        EXPECT_EQ(host.logs[0], RunStoppedText(0, 0, 0, 2));
        EXPECT_TRUE(host.questions.empty());
        EXPECT_EQ(ConversionsStarted(m_fake.Calls()), 0u);
        EXPECT_EQ(FolderState(m_folder), before);
    }
    {
        SCOPED_TRACE("a question at a file's turn");
        // a.MPG is to be deleted, which frees its name for a.MOV; it fails,
        // and a.MOV's name is taken at its turn after all.
        m_fake.Set("FAKE_FAIL_ON", "a.MPG");
        FakeHost host({ { true, false }, { true, false } });
        const std::vector<wxString> inputs = { InFolder("a.MPG"), InFolder("a.MOV"),
                                               InFolder("b.MOV") };
        ConversionRun run(host, host.Plan(settings, inputs));
        host.onQuestion = [&] {
            if ( host.askedAtTurn > 0 )
                run.Stop();
        };
        ASSERT_TRUE(RunToEnd(run, host));
        EXPECT_EQ(host.askedAtTurn, 1);
        ASSERT_EQ(host.logs.size(), 3u);
        EXPECT_TRUE(host.logs[0].StartsWith("Convert " + InFolder("a.MPG") + " -> a_1.MPG"))
            << host.logs[0];
        EXPECT_EQ(host.logs[1], RunStoppedText(0, 1, 0, 2));
        EXPECT_EQ(ConversionsStarted(m_fake.Calls()), 1u);
        EXPECT_EQ(FolderState(m_folder), before);
    }
}

} // namespace
