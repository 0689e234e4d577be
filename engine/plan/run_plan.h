#ifndef REELPRESS_ENGINE_RUN_PLAN_H
#define REELPRESS_ENGINE_RUN_PLAN_H

#include "engine/plan/run_settings.h"
#include "engine/plan/standing_answers.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class wxStopWatch;

// How long the plan, and the run after it, go on before the event loop has
// its turn: with 100,000 files Stop, a signal and the close box still act
// at once.
const long TURN_MS = 40;

// What the plan looks at of the file system. The run's own reads the disk;
// a test gives it a table.
class PlanFiles
{
public:
    virtual ~PlanFiles() = default;

    // The input's bytes, or -1 when it cannot be read.
    virtual wxFileOffset Length(const wxString& input) const = 0;
    // It carries the mark of an earlier run's output.
    virtual bool Marked(const wxString& input) const = 0;
    // Something is at that name, whatever it is.
    virtual bool Taken(const wxFileName& name) const = 0;
    // The file at output was made from input with the run's settings.
    virtual bool OutputOf(const wxFileName& output, const wxString& input) const = 0;
    // The conversion fails before ffmpeg starts: the input is no plain
    // file, or the output's name does not fit its folder's file system.
    virtual bool FailsBeforeFfmpeg(const wxString& input, const wxFileName& output) const = 0;
    // What two names of one file have in common: the path, where the
    // folder's disk tells names apart by case.
    virtual wxString NameKey(const wxFileName& name) const { return name.GetFullPath(); }
};

// The disk as the run with these settings finds it.
std::shared_ptr<const PlanFiles> DiskFiles(const RunSettings& settings);

// "File ... exists. Rename?" for one file of the run.
struct PlanQuestion
{
    size_t index = 0;
    wxFileName taken;       // the output's own name, which is there
    wxFileName numbered;    // the name a Yes gives it
    bool laterFiles = false;
};

// What the plan expects of a file, each file before it having gone as
// planned.
enum class PlannedFate
{
    LeftOut,              // carries an earlier output's mark
    AlreadyConverted,     // its output with these settings is there
    Declined,             // its name is taken and the answer is No
    Convert,
    FailsBeforeFfmpeg,
};

struct PlannedFile
{
    wxString input;
    wxFileOffset bytes = 0;
    PlannedFate fate = PlannedFate::Convert;
    // The name it is planned to get: its own, or the numbered one.
    wxFileName output;
    // The answer that holds for its name at its turn: -1 none, 0 no, 1 yes.
    // A name that only an earlier file of the run makes is answered as a
    // Yes would, unless a standing answer says otherwise; nobody is asked.
    int answer = -1;
    bool asked = false;
};

enum class PlanStep
{
    Question,    // Question() waits for Answer()
    TurnOver,    // the turn's time is up: NextQuestion() again
    Complete,
};

// Every file's output name and question as one conversion after the other
// would find them, worked out before the run's first conversion: the
// window asks the questions in list order, and the run is made from the
// finished plan; it then needs nobody until it ends, but for a name that
// is taken at a file's turn although the plan did not see it taken. A No,
// or an answer for the rest of the run, changes the names and questions of
// the files after it: the plan goes on from each answer.
class RunPlan
{
public:
    RunPlan(const RunSettings& settings, std::vector<wxString> inputs);
    RunPlan(const RunSettings& settings, std::vector<wxString> inputs,
            std::shared_ptr<const PlanFiles> files);

    // Plans on until a question needs an answer, the plan is complete, or
    // turnMs have passed.
    PlanStep NextQuestion(long turnMs = TURN_MS);
    const PlanQuestion& Question() const { return m_question; }
    void Answer(bool yes, bool forTheRest);

    bool Complete() const { return m_next == m_files.size() && !m_asking; }
    // The files planned so far, in list order; all of them once complete.
    size_t Planned() const { return m_next; }
    const std::vector<PlannedFile>& Files() const { return m_files; }
    const RunSettings& Settings() const { return m_settings; }
    const StandingAnswers& Standing() const { return m_standing; }

    // Once the run is made from it, the plan's memory goes piece by piece
    // until turn has run for ms: a plan of 100,000 files takes a good part
    // of a second to free. True once all of it is gone; the plan is of no
    // use from the first call on.
    bool LetGo(const wxStopWatch& turn, long ms);

private:
    bool Taken(const wxFileName& name) const;
    void Plan(PlannedFile& file);
    void Settle(PlannedFile& file);

    RunSettings m_settings;
    std::shared_ptr<const PlanFiles> m_disk;
    std::vector<PlannedFile> m_files;
    size_t m_next = 0;
    bool m_asking = false;
    PlanQuestion m_question;
    StandingAnswers m_standing;
    // Where the run will have changed a name by a file's turn: true for a
    // name an earlier file makes, false for an input an earlier one
    // deletes. By the names' keys (PlanFiles::NameKey).
    std::map<wxString, bool> m_changed;
};

#endif
