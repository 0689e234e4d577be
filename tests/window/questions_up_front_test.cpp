// The rename questions through the real frame with the fake ffmpeg: those
// of the plan before the first conversion, and one that a file raises at
// its turn, which reaches the window from the event loop while the run
// goes on. The engine's tests (tests/engine/run/questions_up_front_test.cpp)
// hold the other cases.
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "engine_support/run_traces.h"

#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{

struct Answer
{
    int id;               // wxID_YES or wxID_NO
    bool forTheRest;      // "Do the same for the rest of this run" ticked
};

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
    std::vector<Answer> answers;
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

class QuestionsUpFrontTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
    }

    void EmptyFolders()
    {
        for ( const wxString& folder : { m_folder, m_calls } )
        {
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
            wxFileName::Mkdir(folder);
        }
    }
};

// Answers the rename question, and notes how many conversions had been
// started when it came.
class ExpectRenameCounted : public ExpectRename
{
public:
    ExpectRenameCounted(const Answer& answer, std::function<size_t()> started,
                        std::vector<size_t>& seen)
        : ExpectRename(answer.id, nullptr, answer.forTheRest), m_started(started), m_seen(seen)
    {
    }

protected:
    int OnInvoked(wxRichMessageDialog* dlg) const override
    {
        m_seen.push_back(m_started());
        return ExpectRename::OnInvoked(dlg);
    }

private:
    std::function<size_t()> m_started;
    std::vector<size_t>& m_seen;
};

const Answer YES = { wxID_YES, false };

const UpFrontCase CASES[] = {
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
};

TEST_F(QuestionsUpFrontTest, TheSameAnswersGiveWhatOneAfterTheOtherGave)
{
    for ( const UpFrontCase& c : CASES )
    {
        for ( int jobs : { 1, 4 } )
        {
            SCOPED_TRACE(testing::Message() << c.name << ", jobs " << jobs);
            EmptyFolders();
            for ( const auto& file : c.files )
            {
                if ( file.second == 0 )
                    WriteFile(InFolder(file.first), 6000, 'n');
                else
                    Put(file.first, file.second);
            }
            SetFake("FAKE_FAIL_ON", c.failOn);
            // Side by side, the slow ones end after those that follow them.
            SetFake("FAKE_SLOW_ON", "slow");
            SetFake("FAKE_SLOW_SECONDS", "0.6");
            MakeFrame();
            Frame().SetJobs(jobs);
            if ( c.named.empty() )
            {
                wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(InFolder(c.files[0].first)));
            }
            else
            {
                std::vector<wxString> paths;
                for ( const char* name : c.named )
                    paths.push_back(InFolder(name));
                Frame().SelectFiles(paths);
            }
            Frame().Log()->Clear();
            wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
            wxFileName::Mkdir(m_calls);
            SelectSize(1);
            SelectDelete(c.deleteInputs);

            std::vector<size_t> startedWhenAsked;
            {
                GTestModalHook hook(__FILE__, __LINE__, c.name);
                std::vector<std::unique_ptr<ExpectRenameCounted>> answers;
                for ( const Answer& answer : c.answers )
                {
                    answers.emplace_back(new ExpectRenameCounted(
                        answer, [this] { return ConversionsStarted(FakeCalls()); }, startedWhenAsked));
                    hook.AddExpectation(*answers.back());
                }
                Convert();
                hook.CheckUnmetExpectations();
            }

            EXPECT_EQ(Placeheld(LogBeforeSummary(), m_folder), c.log);
            EXPECT_EQ(FolderState(m_folder), c.folder);
            EXPECT_EQ(ConvertedInputs(FakeCalls(), m_folder), c.conversions);
            // The questions that can be known come before any conversion.
            size_t during = 0;
            for ( size_t started : startedWhenAsked )
                during += started > 0;
            EXPECT_EQ(during, c.askedDuringRun);
            for ( size_t n = 0; n + c.askedDuringRun < startedWhenAsked.size(); ++n )
                EXPECT_EQ(startedWhenAsked[n], 0u) << "question " << n + 1;
            DestroyFrame();
        }
    }
}

} // namespace
