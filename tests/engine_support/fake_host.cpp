/*
 * Plays the window's part for a conversion run, with answers scripted by the test. Questions
 * arrive in two ways: straight from the planning loop while a plan is made, and through the event
 * loop once the run is under way. Both end in Ask(), which records the question and takes the next
 * answer, so one list serves both in the order they come. The run must be known to the host before
 * a file's turn can ask anything.
 */
#include "engine_support/fake_host.h"

#include "engine_support/console_loop.h"

#include <wx/app.h>

void PrintTo(const FakeHost::Question& question, std::ostream* os)
{
    *os << "{" << question.output.utf8_str() << (question.laterFiles ? ", later files}" : "}");
}

// A step that is neither a question nor the end only leads to the next call, so planning goes on
// in turns. Each question is answered before the next step is requested.
RunPlan AnsweredPlan(const RunSettings& settings, const std::vector<wxString>& inputs,
                     const std::function<PlanAnswer(const PlanQuestion&)>& answer)
{
    RunPlan plan(settings, inputs);
    for ( PlanStep step = plan.NextQuestion(); step != PlanStep::Complete;
          step = plan.NextQuestion() )
    {
        if ( step == PlanStep::Question )
        {
            const PlanAnswer given = answer(plan.Question());
            plan.Answer(given.yes, given.forTheRest);
        }
    }
    return plan;
}

RunSettings RealFfmpegDeleting(const wxString& format)
{
    RunSettings settings;
    settings.ffmpeg = "/usr/bin/ffmpeg";
    settings.format = format;
    settings.deleteInputs = true;
    settings.countLine = false;
    return settings;
}

RunPlan AnsweredAlike(const RunSettings& settings, const std::vector<wxString>& inputs, bool yes,
                      std::vector<wxString>& asked)
{
    return AnsweredPlan(settings, inputs, [yes, &asked](const PlanQuestion& question) {
        asked.push_back(question.taken.GetFullPath());
        return PlanAnswer{ yes, false };
    });
}

FakeHost::Answer FakeHost::Ask(const wxString& outputPath, bool laterFiles)
{
    questions.push_back({ outputPath, laterFiles });
    if ( onQuestion )
        onQuestion();
    // With the script used up the test fails, yet the answer given is no, for this file alone, so
    // the caller still gets a reply and can go on.
    if ( m_next >= m_answers.size() )
    {
        ADD_FAILURE() << "a question nobody expected: " << outputPath;
        return { false, false };
    }
    return m_answers[m_next++];
}

RunPlan FakeHost::Plan(const RunSettings& settings, const std::vector<wxString>& inputs)
{
    return AnsweredPlan(settings, inputs, [this](const PlanQuestion& question) {
        return Ask(question.taken.GetFullPath(), question.laterFiles);
    });
}

void FakeHost::RunQuestion(size_t /*index*/, const wxString& outputPath,
                           const wxString& /*numberedPath*/, bool laterFiles)
{
    ++askedAtTurn;
    // As the window does: from the event loop, the run holding the file
    // meanwhile.
    wxTheApp->CallAfter([this, outputPath, laterFiles] {
        if ( thinkMs > 0 )
            RunConsoleLoopFor(thinkMs);
        const Answer answer = Ask(outputPath, laterFiles);
        if ( !run )
        {
            ADD_FAILURE() << "nobody to answer: " << outputPath;
            return;
        }
        run->Answer(answer.yes, answer.forTheRest);
    });
}

::testing::AssertionResult RunToEnd(ConversionRun& run, FakeHost& host)
{
    host.run = &run;
    wxTheApp->CallAfter([&run] { run.Start(); });
    if ( !RunConsoleLoopUntil([&host] { return host.ended > 0; }) )
        return ::testing::AssertionFailure() << "the run did not end; it logged: "
                                             << host.Log().utf8_str();
    // The loop returns once an end has been told, so a second one is noticed here only if it came
    // before that return.
    if ( host.ended != 1 )
        return ::testing::AssertionFailure() << "the end told " << host.ended << " times";
    return ::testing::AssertionSuccess();
}

