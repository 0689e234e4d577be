/*
 * Works out, one input after the other and without converting anything, which name each output
 * gets and how each file will fare. NextQuestion() plans from m_next on until a file needs an
 * answer; Answer() settles that file and steps past it, and the caller then calls NextQuestion()
 * again. m_changed lays what the planned files will make and delete over what the disk holds now,
 * so the result for a file depends on those before it, and the files have to be planned in list
 * order.
 */
#include "engine/plan/run_plan.h"

#include "engine/disk/file_safety.h"
#include "engine/plan/name_case.h"
#include "engine/disk/output_files.h"
#include "engine/disk/output_folder.h"
#include "engine/disk/output_mark.h"
#include "engine/plan/output_plan.h"

#include <wx/stopwatch.h>

namespace
{

class DiskPlanFiles : public PlanFiles
{
public:
    explicit DiskPlanFiles(const RunSettings& settings) : m_settings(settings) {}

    wxFileOffset Length(const wxString& input) const override { return ReadableLength(input); }

    bool Marked(const wxString& input) const override
    {
        OutputMark mark;
        return ReadMarkTag(input, &mark);
    }

    bool Taken(const wxFileName& name) const override { return NameTaken(name); }

    bool OutputOf(const wxFileName& output, const wxString& input) const override
    {
        return IsOutputOf(output.GetFullPath(), input,
                          MarkOf(input, 0, m_settings.format, m_settings.sizeChoice,
                                 m_settings.quality));
    }

    bool FailsBeforeFfmpeg(const wxString& input, const wxFileName& output) const override
    {
        return IsSpecialFile(input) || !NameFits(output);
    }

    wxString NameKey(const wxFileName& name) const override { return m_keys.Key(name); }

private:
    RunSettings m_settings;
    // Mutable because Key() fills its folder cache from within the const NameKey().
    mutable NameKeys m_keys;
};

} // namespace

std::shared_ptr<const PlanFiles> DiskFiles(const RunSettings& settings)
{
    return std::make_shared<DiskPlanFiles>(settings);
}

RunPlan::RunPlan(const RunSettings& settings, std::vector<wxString> inputs)
    : RunPlan(settings, std::move(inputs), DiskFiles(settings))
{
}

RunPlan::RunPlan(const RunSettings& settings, std::vector<wxString> inputs,
                 std::shared_ptr<const PlanFiles> files)
    : m_settings(settings), m_disk(std::move(files))
{
    m_files.resize(inputs.size());
    for ( size_t i = 0; i < inputs.size(); ++i )
        m_files[i].input = std::move(inputs[i]);
}

bool RunPlan::Taken(const wxFileName& name) const
{
    // The run's own changes outrank the disk: an input due to be deleted counts as free though it
    // is still there, a name yet to be made as taken.
    const auto changed = m_changed.find(m_disk->NameKey(name));
    return changed != m_changed.end() ? changed->second : m_disk->Taken(name);
}

PlanStep RunPlan::NextQuestion(long turnMs)
{
    if ( m_asking )
        return PlanStep::Question;
    // A file at least each turn, however short.
    const wxStopWatch turn;
    while ( m_next < m_files.size() )
    {
        Plan(m_files[m_next]);
        // m_next stays on the file asked about, as Answer() looks it up there and moves on itself.
        if ( m_asking )
            return PlanStep::Question;
        ++m_next;
        // After the last file the step is Complete, even when the time is up.
        if ( m_next < m_files.size() && turn.Time() >= turnMs )
            return PlanStep::TurnOver;
    }
    return PlanStep::Complete;
}

bool RunPlan::LetGo(const wxStopWatch& turn, long ms)
{
    // Some of it each turn, however short; the clock is read between
    // batches of entries, not for each one.
    const int batch = 256;
    for ( ;; )
    {
        for ( int n = 0; n < batch && !m_changed.empty(); ++n )
            m_changed.erase(m_changed.begin());
        for ( int n = 0; n < batch && m_changed.empty() && !m_files.empty(); ++n )
            m_files.pop_back();
        // Looked at before the clock, so the call that frees the last entry returns true however
        // late it is.
        if ( m_changed.empty() && m_files.empty() )
            break;
        if ( turn.Time() >= ms )
            return false;
    }
    // pop_back() keeps the vector's capacity; the swap gives that back too.
    std::vector<PlannedFile>().swap(m_files);
    return true;
}

void RunPlan::Answer(bool yes, bool forTheRest)
{
    if ( !m_asking )
        return;
    m_asking = false;
    PlannedFile& file = m_files[m_next];
    if ( forTheRest )
        m_standing.Give(m_next, yes);
    file.answer = yes ? 1 : 0;
    // Nothing is planned while a question is open, so m_changed is still as it was when this name
    // was chosen.
    if ( yes )
        file.output = m_question.numbered;
    Settle(file);
    ++m_next;
}

// A name that is there on disk is asked about. A name that only an earlier
// file of this run makes is not: the file is numbered past it, as a Yes
// would have it, unless a standing answer says otherwise.
void RunPlan::Plan(PlannedFile& file)
{
    const wxFileOffset bytes = m_disk->Length(file.input);
    // An unreadable input, -1, counts as 0 bytes and is planned on all the same.
    file.bytes = bytes > 0 ? bytes : 0;
    if ( m_settings.leaveOutMarked && m_disk->Marked(file.input) )
    {
        file.fate = PlannedFate::LeftOut;
        return;
    }
    file.output = OutputNameFor(file.input, m_settings.format, m_settings.outputFolder,
                                m_settings.treeRoot);
    // True for a deleted input's name as well as for a made one: either way the file on disk now
    // is not what this turn will find, so it is not compared.
    const bool changed = m_changed.count(m_disk->NameKey(file.output)) > 0;
    // Done before with these very settings: nothing to ask.
    if ( !changed && m_disk->Taken(file.output) && m_disk->OutputOf(file.output, file.input) )
    {
        file.fate = PlannedFate::AlreadyConverted;
        // Later files find this input's name free, although nothing is converted here.
        if ( m_settings.deleteInputs )
            m_changed[m_disk->NameKey(wxFileName(file.input))] = false;
        return;
    }
    if ( !Taken(file.output) )
    {
        Settle(file);
        return;
    }
    // With clip.MPG on disk and clip_1.MPG planned for an earlier file, this gives clip_2.MPG.
    const wxFileName numbered =
        NumberedName(file.output, [this](const wxFileName& name) { return Taken(name); });
    const int standing = m_standing.For(m_next);
    if ( changed )
    {
        file.answer = standing >= 0 ? standing : 1;
    }
    else if ( standing >= 0 )
    {
        file.answer = standing;
    }
    else
    {
        file.asked = true;
        m_asking = true;
        m_question.index = m_next;
        m_question.taken = file.output;
        m_question.numbered = numbered;
        m_question.laterFiles = m_next + 1 < m_files.size();
        // Leaves the file unsettled, its fate still the default, until Answer() calls Settle().
        return;
    }
    if ( file.answer == 1 )
        file.output = numbered;
    Settle(file);
}

// The file's name is known, and so is its answer where it needs one.
void RunPlan::Settle(PlannedFile& file)
{
    // An answer of -1 goes on like a 1: the output's own name was free.
    if ( file.answer == 0 )
    {
        file.fate = PlannedFate::Declined;
        return;
    }
    // What fails before ffmpeg starts makes nothing and deletes nothing.
    if ( m_disk->FailsBeforeFfmpeg(file.input, file.output) )
    {
        file.fate = PlannedFate::FailsBeforeFfmpeg;
        return;
    }
    file.fate = PlannedFate::Convert;
    // After a.AVI becomes a.MPG with inputs deleted, later files see a.MPG taken and a.AVI free.
    m_changed[m_disk->NameKey(file.output)] = true;
    if ( m_settings.deleteInputs )
        m_changed[m_disk->NameKey(wxFileName(file.input))] = false;
}
