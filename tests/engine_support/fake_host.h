#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_HOST_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_HOST_H

#include "engine_support/console_loop.h"

#include "engine/run/conversion_run.h"
#include "engine/plan/run_plan.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <functional>
#include <ostream>
#include <vector>

struct PlanAnswer
{
    bool yes;
    bool forTheRest;
};

// The settings of a run of the real ffmpeg into format that deletes its
// clips, without the line that counts them.
RunSettings RealFfmpegDeleting(const wxString& format);

// The run's plan made as the window makes it, in turns, each question
// answered by answer as it comes.
RunPlan AnsweredPlan(const RunSettings& settings, const std::vector<wxString>& inputs,
                     const std::function<PlanAnswer(const PlanQuestion&)>& answer);
// The same, every question answered yes (or no), the names it asked about
// added to asked.
RunPlan AnsweredAlike(const RunSettings& settings, const std::vector<wxString>& inputs, bool yes,
                      std::vector<wxString>& asked);

// Tells the plan's questions, and those of the files' turns, the scripted
// answers in the order they come, and keeps whatever the run told it.
class FakeHost : public RunHost
{
public:
    using Answer = PlanAnswer;
    struct Question
    {
        wxString output;
        bool laterFiles;
        bool operator==(const Question& other) const
        {
            return output == other.output && laterFiles == other.laterFiles;
        }
    };

    explicit FakeHost(std::vector<Answer> answers = {}) : m_answers(std::move(answers)) {}

    // How long a question at a file's turn stays open, the event loop
    // running meanwhile as under the window's modal question: other
    // conversions end then.
    int thinkMs = 0;
    // The run that asks at a file's turn; RunToEnd() sets it.
    ConversionRun* run = nullptr;
    // How many questions came at a file's turn, once conversions were
    // under way.
    int askedAtTurn = 0;
    // Called as each question comes, before it is answered.
    std::function<void()> onQuestion;

    std::vector<wxString> logs;
    std::vector<Question> questions;
    std::vector<wxString> converted;
    std::vector<wxString> deleted;
    int ended = 0;

    wxString Log() const
    {
        wxString all;
        for ( const wxString& text : logs )
            all += text;
        return all;
    }

    void RunLog(const wxString& text) override
    {
        EXPECT_EQ(ended, 0) << "logged after the end: " << text;
        logs.push_back(text);
    }

    // The plan of the run over inputs, its questions answered as scripted.
    RunPlan Plan(const RunSettings& settings, const std::vector<wxString>& inputs);

    void RunQuestion(size_t index, const wxString& outputPath, const wxString& numberedPath,
                     bool laterFiles) override;

    void RunConverted(const wxString& input) override { converted.push_back(input); }
    void RunDeleted(const wxString& input) override { deleted.push_back(input); }
    void RunProgress() override {}
    void RunDiskFull(const wxString& /*outputPath*/) override { ADD_FAILURE() << "no disk is full here"; }
    void RunEnded() override { ++ended; }

private:
    Answer Ask(const wxString& outputPath, bool laterFiles);

    std::vector<Answer> m_answers;
    size_t m_next = 0;
};

void PrintTo(const FakeHost::Question& question, std::ostream* os);

// Starts the run from the event loop, as the window's command does, and
// runs the loop until the run has told its end.
::testing::AssertionResult RunToEnd(ConversionRun& run, FakeHost& host);

#endif
