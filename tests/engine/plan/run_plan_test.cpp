// The plan of a run as a pure function: a made-up folder in, the questions
// and each file's name and fate out. No disk, no process.
#include <gtest/gtest.h>

#include "engine/plan/run_plan.h"

#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

const char* const FOLDER = "/clips/";

// Puts a bare name into the made-up folder. The tables hold such full paths, so a name entered
// without this would not be found.
wxString At(const std::string& name)
{
    return FOLDER + wxString::FromUTF8(name.c_str());
}

// The folder as a table: the names on it, the inputs that carry an
// output's mark, the outputs made from an input with the run's settings,
// the inputs that are no plain file, and the unreadable ones.
struct TableFiles : PlanFiles
{
    // Full paths, inputs included, since an input occupies its own name. FoldingFiles below
    // expects them in lower case instead.
    std::set<wxString> taken;
    std::set<wxString> marked;
    // From an output's path to the path of the input it was made from.
    std::map<wxString, wxString> outputOf;
    std::set<wxString> special;

    // A fixed size for whatever is on the table and -1 for the rest, so a size of 1000 in the plan
    // shows that it asked about the right path.
    wxFileOffset Length(const wxString& input) const override
    {
        return taken.count(input) ? 1000 : -1;
    }
    bool Marked(const wxString& input) const override { return marked.count(input) > 0; }
    bool Taken(const wxFileName& name) const override
    {
        return taken.count(name.GetFullPath()) > 0;
    }
    // Both ends have to match: with k.MPG made from other.MOV, the question about k.MOV gets false
    // and k.MPG counts as an ordinary taken name.
    bool OutputOf(const wxFileName& output, const wxString& input) const override
    {
        const auto made = outputOf.find(output.GetFullPath());
        return made != outputOf.end() && made->second == input;
    }
    // Goes by the input alone; the output's name plays no part here.
    bool FailsBeforeFfmpeg(const wxString& input, const wxFileName&) const override
    {
        return special.count(input) > 0;
    }
};

// One scripted reply, handed to RunPlan::Answer. With forTheRest it stands for later files too, so
// the script needs no further entries for them.
struct Answer
{
    bool yes;
    bool forTheRest;
};
const Answer YES = { true, false };
const Answer NO = { false, false };
const Answer YES_FOR_THE_REST = { true, true };
const Answer NO_FOR_THE_REST = { false, true };

// One run from start to finish: the folder, the settings and the replies go in, the questions and
// the files come out. The rows are filled by position, so a new field in the middle shifts the
// values of each row.
struct PlanCase
{
    const char* name;
    // On the folder besides the inputs; "<-" names the input an output
    // was made from with these settings.
    std::vector<std::string> onDisk;
    std::vector<std::string> inputs;
    // Decides whether a converted input still holds its name. With a.MPG and a.MOV as inputs,
    // a.MPG becomes a_1.MPG; if inputs are deleted a.MOV then gets a.MPG, otherwise it has to go
    // on to a_2.MPG.
    bool deleteInputs;
    // Works together with the marks: a marked input is left out only when this is set, and is
    // converted like another when it is not.
    bool leaveOutMarked;
    std::vector<std::string> marked;
    std::vector<std::string> special;
    // Used up in order, one for each question. A question beyond the last entry fails the test.
    std::vector<Answer> answers;
    // Each question as "taken -> numbered", "..." where later files follow.
    std::vector<std::string> questions;
    // Each file as "fate output".
    std::vector<std::string> files;
};

// The names in a row depend on each other. In "yes for the rest", c.MPG is on disk and asked
// about, x.MOV gets the free x.MPG, x.AVI finds that name made by the run and gets x_1.MPG, and
// d.MPG on disk turns into d_1.MPG without a second question. Changing the order of the inputs
// changes the expected names.
const PlanCase CASES[] = {
    { "names taken on disk, numbered past every one",
      { "a.MPG", "a_1.MPG", "b.MPG" }, { "a.MOV", "b.MOV" }, false, false, {}, {},
      { NO, YES },
      { "a.MPG -> a_2.MPG ...", "b.MPG -> b_1.MPG" },
      { "declined a.MPG", "convert b_1.MPG" } },
    { "a name an earlier file makes is numbered past unasked",
      {}, { "x.MOV", "x.AVI" }, false, false, {}, {}, {},
      {},
      { "convert x.MPG", "convert x_1.MPG" } },
    { "a No makes no name: a later file takes its own",
      { "MVI_20.MPG" }, { "MVI_20.MOV", "MVI_20_1.MOV" }, true, false, {}, {},
      { NO },
      { "MVI_20.MPG -> MVI_20_1.MPG ..." },
      { "declined MVI_20.MPG", "convert MVI_20_1.MPG" } },
    { "yes for the rest: asked once, a made name numbered too",
      { "c.MPG", "d.MPG" }, { "c.MOV", "x.MOV", "x.AVI", "d.MOV" }, false, false, {}, {},
      { YES_FOR_THE_REST },
      { "c.MPG -> c_1.MPG ..." },
      { "convert c_1.MPG", "convert x.MPG", "convert x_1.MPG", "convert d_1.MPG" } },
    { "no for the rest: asked once, a made name declined too",
      { "c.MPG", "d.MPG" }, { "c.MOV", "x.MOV", "x.AVI", "d.MOV" }, false, false, {}, {},
      { NO_FOR_THE_REST },
      { "c.MPG -> c_1.MPG ..." },
      { "declined c.MPG", "convert x.MPG", "declined x.MPG", "declined d.MPG" } },
    { "a later answer for the rest holds from there on",
      { "a.MPG", "b.MPG", "c.MPG" }, { "a.MOV", "b.MOV", "c.MOV" }, false, false, {}, {},
      { YES, NO_FOR_THE_REST },
      { "a.MPG -> a_1.MPG ...", "b.MPG -> b_1.MPG ..." },
      { "convert a_1.MPG", "declined b.MPG", "declined c.MPG" } },
    { "a deleted input frees its name for a later file",
      {}, { "a.MPG", "a.MOV" }, true, false, {}, {},
      { YES },
      { "a.MPG -> a_1.MPG ..." },
      { "convert a_1.MPG", "convert a.MPG" } },
    { "a kept input keeps its name taken",
      {}, { "a.MPG", "a.MOV" }, false, false, {}, {},
      { YES, YES },
      { "a.MPG -> a_1.MPG ...", "a.MPG -> a_2.MPG" },
      { "convert a_1.MPG", "convert a_2.MPG" } },
    { "marked files left out unasked in a folder run",
      { "m.MPG" }, { "m.MOV", "n.MOV" }, false, true, { "m.MOV" }, {}, {},
      {},
      { "left-out ", "convert n.MPG" } },
    { "a marked file named by name is converted",
      { "m.MPG" }, { "m.MOV" }, false, false, { "m.MOV" }, {},
      { YES },
      { "m.MPG -> m_1.MPG" },
      { "convert m_1.MPG" } },
    { "already converted: unasked, its name still taken for the next",
      { "k.MPG<-k.MOV" }, { "k.MOV", "k.AVI" }, false, false, {}, {},
      { YES },
      { "k.MPG -> k_1.MPG" },
      { "already k.MPG", "convert k_1.MPG" } },
    { "an output made from another clip is asked about",
      { "k.MPG<-other.MOV" }, { "k.MOV" }, false, false, {}, {},
      { YES },
      { "k.MPG -> k_1.MPG" },
      { "convert k_1.MPG" } },
    { "what fails before ffmpeg makes no name",
      {}, { "s.MOV", "s.AVI" }, false, false, {}, { "s.MOV" }, {},
      {},
      { "fails s.MPG", "convert s.MPG" } },
};

// Drops the folder, so the expected strings in the tables stay bare names.
std::string Shown(const wxFileName& name)
{
    return std::string(name.GetFullName().utf8_str());
}

// The words the tables use for the fates. The switch has no default, so a compiler that warns
// about unhandled enumerators points here when a fate is added.
const char* FateName(PlannedFate fate)
{
    switch ( fate )
    {
        case PlannedFate::LeftOut: return "left-out";
        case PlannedFate::AlreadyConverted: return "already";
        case PlannedFate::Declined: return "declined";
        case PlannedFate::Convert: return "convert";
        case PlannedFate::FailsBeforeFfmpeg: return "fails";
    }
    return "?";
}

// What a run gave, in the same notation as the tables, so that whole lists can be compared at
// once.
struct Result
{
    std::vector<std::string> questions;
    std::vector<std::string> files;
    bool complete = false;
};

// Fills a TableFiles from the case, then drives a RunPlan as a caller would: ask for the next
// question, answer it, go on until the plan is complete. turnMs is the time allowed to each call,
// and the result must not depend on it.
Result Plan(const PlanCase& c, long turnMs)
{
    auto files = std::make_shared<TableFiles>();
    for ( const std::string& entry : c.onDisk )
    {
        // "k.MPG<-k.MOV" puts k.MPG on the disk and notes k.MOV as its source. Without an arrow
        // find gives npos, and substr then takes the whole entry.
        const size_t from = entry.find("<-");
        files->taken.insert(At(entry.substr(0, from)));
        if ( from != std::string::npos )
            files->outputOf[At(entry.substr(0, from))] = At(entry.substr(from + 2));
    }
    std::vector<wxString> inputs;
    for ( const std::string& input : c.inputs )
    {
        // Inputs go on the disk as well; that is why a.MPG as an input makes its own name taken.
        inputs.push_back(At(input));
        files->taken.insert(At(input));
    }
    for ( const std::string& input : c.marked )
        files->marked.insert(At(input));
    for ( const std::string& input : c.special )
        files->special.insert(At(input));

    RunSettings settings;
    settings.format = "MPG";
    settings.deleteInputs = c.deleteInputs;
    settings.leaveOutMarked = c.leaveOutMarked;
    RunPlan plan(settings, inputs, files);
    Result result;
    size_t answered = 0;
    // The bound keeps a plan that never completes from hanging the test. It has to stay well above
    // the number of files, as a turn of no time may plan just one of them.
    for ( int steps = 0; steps < 1000; ++steps )
    {
        const PlanStep step = plan.NextQuestion(turnMs);
        if ( step == PlanStep::Complete )
            break;
        // Only the turn was over, so the plan is simply asked again.
        if ( step != PlanStep::Question )
            continue;
        const PlanQuestion& question = plan.Question();
        // Files are planned in order, so the file in question is the first one not yet planned,
        // and its index equals the number done.
        EXPECT_EQ(question.index, plan.Planned());
        result.questions.push_back(Shown(question.taken) + " -> " + Shown(question.numbered) +
                                   (question.laterFiles ? " ..." : ""));
        // A No is given after the failure, because an unanswered question stays open and would
        // come back on each step.
        if ( answered >= c.answers.size() )
        {
            ADD_FAILURE() << "a question nobody expected";
            plan.Answer(false, false);
            continue;
        }
        plan.Answer(c.answers[answered].yes, c.answers[answered].forTheRest);
        ++answered;
    }
    // False when the steps ran out before the plan was through.
    result.complete = plan.Complete();
    EXPECT_EQ(plan.Planned(), inputs.size());
    for ( const PlannedFile& file : plan.Files() )
    {
        // A file that is left out shows no output, which is why its expected text is "left-out "
        // with the space at the end.
        const bool named = file.fate != PlannedFate::LeftOut;
        result.files.push_back(std::string(FateName(file.fate)) + " " +
                               (named ? Shown(file.output) : std::string()));
        EXPECT_EQ(file.bytes, 1000) << file.input;
    }
    return result;
}

TEST(RunPlanTest, EachFilesNameQuestionAndFateAsOneAfterTheOtherFindsThem)
{
    for ( const PlanCase& c : CASES )
    {
        SCOPED_TRACE(c.name);
        // A turn of 1000 seconds does not run out here, so the loop stops only for questions and
        // the end.
        const Result whole = Plan(c, 1000000);
        EXPECT_TRUE(whole.complete);
        EXPECT_EQ(whole.questions, c.questions);
        EXPECT_EQ(whole.files, c.files);
        // In turns of one file the plan is the same.
        const Result inTurns = Plan(c, 0);
        EXPECT_EQ(inTurns.questions, whole.questions);
        EXPECT_EQ(inTurns.files, whole.files);
    }
}

// A disk that takes "CLIP.MPG" for "clip.MPG", as FAT does.
struct FoldingFiles : TableFiles
{
    // Looks up the folded key, so the table must be filled with lower-case paths: a
    // "/clips/CLIP.MPG" put in as it stands would never be found.
    bool Taken(const wxFileName& name) const override { return taken.count(NameKey(name)) > 0; }
    wxString NameKey(const wxFileName& name) const override { return name.GetFullPath().Lower(); }
};

// The same three inputs run on both kinds of disk. Where case is folded, clip.MPG, CLIP.MPG and
// Clip.MPG share one key, so the second becomes CLIP_1.MPG and the third Clip_2.MPG, each keeping
// its own letters; elsewhere all three names are free.
TEST(RunPlanTest, NamesAreComparedAsTheDiskComparesThem)
{
    struct Case
    {
        const char* name;
        bool folds;
        std::vector<std::string> onDisk, inputs;
        bool deleteInputs;
        std::vector<std::string> questions, files;
    } const cases[] = {
        { "one name in two cases is numbered past where the disk folds case", true,
          {}, { "clip.MOV", "CLIP.AVI", "Clip.MKV" }, false,
          {}, { "convert clip.MPG", "convert CLIP_1.MPG", "convert Clip_2.MPG" } },
        { "and stays two names where it does not", false,
          {}, { "clip.MOV", "CLIP.AVI", "Clip.MKV" }, false,
          {}, { "convert clip.MPG", "convert CLIP.MPG", "convert Clip.MPG" } },
        { "a name on disk in another case is asked about", true,
          { "CLIP.MPG" }, { "clip.MOV" }, false,
          { "clip.MPG -> clip_1.MPG" }, { "convert clip_1.MPG" } },
        { "an input deleted frees its name in any case", true,
          {}, { "a.mpg", "A.MOV" }, true,
          { "a.MPG -> a_1.MPG ..." }, { "convert a_1.MPG", "convert A.MPG" } },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.name);
        // Held by the base type, so that the rest of the test is the same for both; the virtual
        // Taken and NameKey make the difference.
        std::shared_ptr<TableFiles> files =
            c.folds ? std::make_shared<FoldingFiles>() : std::make_shared<TableFiles>();
        std::vector<wxString> inputs;
        for ( const std::string& name : c.onDisk )
            files->taken.insert(c.folds ? At(name).Lower() : At(name));
        for ( const std::string& name : c.inputs )
        {
            inputs.push_back(At(name));
            files->taken.insert(c.folds ? At(name).Lower() : At(name));
        }
        RunSettings settings;
        settings.format = "MPG";
        settings.deleteInputs = c.deleteInputs;
        RunPlan plan(settings, inputs, files);
        std::vector<std::string> questions, planned;
        // Stops at anything but a question. The long turn makes that the completed plan, and the
        // lists checked below would show one that stopped early.
        while ( plan.NextQuestion(1000000) == PlanStep::Question )
        {
            const PlanQuestion& question = plan.Question();
            questions.push_back(Shown(question.taken) + " -> " + Shown(question.numbered) +
                                (question.laterFiles ? " ..." : ""));
            // Yes to this file alone, so each later clash is asked about again.
            plan.Answer(true, false);
        }
        for ( const PlannedFile& file : plan.Files() )
            planned.push_back(std::string(FateName(file.fate)) + " " + Shown(file.output));
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(planned, c.files);
    }
}

TEST(RunPlanTest, ATurnEndsAfterAFileAndAnOpenQuestionWaitsForItsAnswer)
{
    auto files = std::make_shared<TableFiles>();
    // Only b.MPG clashes, which puts the one question on the second of three files.
    files->taken = { At("a.MOV"), At("b.MOV"), At("c.MOV"), At("b.MPG") };
    RunSettings settings;
    settings.format = "MPG";
    RunPlan plan(settings, { At("a.MOV"), At("b.MOV"), At("c.MOV") }, files);
    // No time at all still plans one file, so a caller with tiny turns gets on.
    EXPECT_EQ(plan.NextQuestion(0), PlanStep::TurnOver);
    EXPECT_EQ(plan.Planned(), 1u);
    EXPECT_EQ(plan.NextQuestion(0), PlanStep::Question);
    EXPECT_EQ(plan.Question().index, 1u);
    // Unanswered, it stays open.
    EXPECT_EQ(plan.NextQuestion(0), PlanStep::Question);
    EXPECT_FALSE(plan.Complete());
    plan.Answer(true, true);
    // The answer stands only for files after the one asked about: nothing (-1) for index 1 itself,
    // Yes (1) for index 2.
    EXPECT_EQ(plan.Standing().For(1), -1);
    EXPECT_EQ(plan.Standing().For(2), 1);
    EXPECT_EQ(plan.NextQuestion(0), PlanStep::Complete);
    EXPECT_TRUE(plan.Complete());
    // The file keeps its answer and whether it was asked. The third has a free name, so it was
    // planned without a question.
    EXPECT_EQ(plan.Files()[1].answer, 1);
    EXPECT_TRUE(plan.Files()[1].asked);
    EXPECT_FALSE(plan.Files()[2].asked);
}

TEST(RunPlanTest, APlanOfManyFilesIsLetGoInTurnsOfSomeOfItEach)
{
    auto files = std::make_shared<TableFiles>();
    std::vector<wxString> inputs;
    // Enough files that letting the plan go cannot fit into a single turn, which the check on
    // turns relies on.
    for ( int n = 0; n < 2000; ++n )
    {
        inputs.push_back(At("MVI_" + std::to_string(n) + ".MOV"));
        files->taken.insert(inputs.back());
    }
    RunSettings settings;
    settings.format = "MPG";
    RunPlan plan(settings, inputs, files);
    // An assertion that ends the test, since the rest is about letting go a plan that is complete.
    ASSERT_EQ(plan.NextQuestion(1000000), PlanStep::Complete);
    // A turn that is over before it starts still lets some of it go, and
    // the plan is let go in as many turns as it takes.
    const wxStopWatch over;
    // Starts at one because the call that returns true is a turn too, and the loop counts only
    // those that return false. The limit of 1000 stops a LetGo that gets nowhere.
    int turns = 1;
    while ( !plan.LetGo(over, 0) )
        ASSERT_LT(++turns, 1000);
    EXPECT_GT(turns, 1);
    EXPECT_TRUE(plan.Files().empty());
    // Let go, it stays so.
    EXPECT_TRUE(plan.LetGo(over, 0));
}

} // namespace
