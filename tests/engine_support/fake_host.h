#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_HOST_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_HOST_H

#include "engine_support/console_loop.h"

#include "engine/conversion_run.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <ostream>
#include <vector>

// Tells the run's questions the scripted answers, and keeps whatever the
// run told it.
class FakeHost : public RunHost
{
public:
    struct Answer
    {
        bool yes;
        bool forTheRest;
    };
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

    // How long each question stays open, the event loop running meanwhile
    // as under the window's modal question: other conversions end then.
    int thinkMs = 0;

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

    bool RunAskRename(const wxString& outputPath, const wxString& /*numberedPath*/,
                      bool laterFiles, bool* forTheRest) override
    {
        questions.push_back({ outputPath, laterFiles });
        if ( thinkMs > 0 )
            RunConsoleLoopFor(thinkMs);
        if ( m_next >= m_answers.size() )
        {
            ADD_FAILURE() << "a question nobody expected: " << outputPath;
            return false;
        }
        const Answer answer = m_answers[m_next++];
        *forTheRest = answer.forTheRest;
        return answer.yes;
    }

    void RunConverted(const wxString& input) override { converted.push_back(input); }
    void RunDeleted(const wxString& input) override { deleted.push_back(input); }
    void RunProgress() override {}
    void RunDiskFull(const wxString& /*outputPath*/) override { ADD_FAILURE() << "no disk is full here"; }
    void RunEnded() override { ++ended; }

private:
    std::vector<Answer> m_answers;
    size_t m_next = 0;
};

void PrintTo(const FakeHost::Question& question, std::ostream* os);

// Starts the run from the event loop, as the window's command does, and
// runs the loop until the run has told its end.
::testing::AssertionResult RunToEnd(ConversionRun& run, FakeHost& host);

#endif
