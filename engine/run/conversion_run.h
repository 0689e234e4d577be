#ifndef REELPRESS_ENGINE_CONVERSION_RUN_H
#define REELPRESS_ENGINE_CONVERSION_RUN_H

#include "engine/disk/leftover_sweep.h"
#include "engine/texts/log_pieces.h"
#include "engine/texts/log_texts.h"
#include "engine/plan/name_case.h"
#include "engine/disk/output_folder.h"
#include "engine/plan/run_settings.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/longlong.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "engine/run/conversion_paces.h"
#include "engine/run/run_records.h"
#include "engine/run/run_work.h"
#include "engine/process/running_set.h"
#include "engine/plan/standing_answers.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct ConvertedClip;
struct DecodedOutput;
struct OutputMark;
class ReadBacks;
class RunPlan;
class TemporaryOutput;
class wxStopWatch;

// What a run needs to know of the window, and what it tells it. The run
// itself knows no window.
class RunHost
{
public:
    virtual ~RunHost() = default;

    // Text for the message log, whole lines in the order of the files.
    virtual void RunLog(const wxString& text) = 0;
    // "File ... exists. Rename?" for file index, whose name was found taken
    // at its turn although the plan did not see it so: outputPath is the
    // name that is taken, numberedPath the one the output gets on a yes.
    // laterFiles: files follow this one in the run. The file, and every
    // file after it, waits until the host calls Answer() or Stop(). Called
    // from inside the run: the host asks from the event loop.
    virtual void RunQuestion(size_t index, const wxString& outputPath,
                             const wxString& numberedPath, bool laterFiles) = 0;
    // A file was converted (its output has its name).
    virtual void RunConverted(const wxString& input) = 0;
    // The input was deleted after its conversion.
    virtual void RunDeleted(const wxString& input) = 0;
    // Something the progress display shows has changed.
    virtual void RunProgress() = 0;
    // The volume of outputPath is full: no further file is started, and
    // the file that found it so waits to be tried again, until the host
    // calls ContinueAfterDiskFull() or Stop(). Called once for each time
    // the run comes to wait, from inside the run.
    virtual void RunDiskFull(const wxString& outputPath) = 0;
    // The run is over; its closing text has been logged. Called from inside
    // the run: the host destroys it later, from the event loop.
    virtual void RunEnded() = 0;
};

// A run over a list of files: up to settings.jobs conversions side by
// side, and yet the log, the questions, the outputs and the deletions are
// exactly those of one conversion after the other, in list order. Each
// file's log text is handed on whole once every file before it has had
// its own; a file is started only when every name it may look at is
// settled. The rename questions come first, all of them, in list order,
// in the plan the run is made from (RunPlan): the run then needs nobody
// until it ends. Only a question that could not be known then (a name that
// is taken after all at the file's turn) is asked at that turn. Its ffmpeg
// processes are a RunningSet's, which hands each file's end back here.
class ConversionRun : private RunningSet::Owner
{
public:
    // A plan that is not complete (given up, by Stop or a quit, while its
    // questions were asked) makes a run that starts no file.
    ConversionRun(RunHost& host, RunPlan plan);
    ~ConversionRun() override;

    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    void Start();
    // Ends every running ffmpeg, starts no further file; the run then ends
    // as soon as they are gone.
    void Stop();
    // Holds every conversion under way where it is and starts no further
    // file until Resume(). Stop() works on a paused run too.
    void Pause();
    void Resume();
    // Space was made: the files that waited for it are tried again, and
    // the run goes on.
    void ContinueAfterDiskFull();
    bool WaitingForSpace() const { return m_set.WaitingForSpace(); }
    // The answer to the question of RunQuestion(); forTheRest: it holds for
    // every later file of the run that would ask.
    void Answer(bool yes, bool forTheRest);
    bool Asking() const { return m_asking; }
    // Every file is done and the closing text goes to the log: nothing is
    // left to stop, and the run may be dropped as it is.
    bool Ending() const { return m_ended; }

    // Progress: files finished (whatever their outcome) of all, and the
    // work done of all the work, in seconds of clip: a clip counts by its
    // duration, converted so far by what ffmpeg reports, and one whose
    // duration is not known yet by its bytes at the rate of those known.
    size_t FilesDone() const { return m_records.Finished(); }
    size_t FilesTotal() const { return m_items.size(); }
    double WorkDone() const;
    double WorkTotal() const;
    // The seconds the run still takes (SecondsAhead, run_ahead.cpp): -1
    // while no conversion has reported its pace.
    double SecondsAhead() const;
    // The inputs being converted now, in list order.
    std::vector<wxString> UnderWay() const;

    // What became of the files so far: converted, and failed (their
    // conversion). The closing line counts the failed files and those
    // declined (their output's name was taken and the rename question was
    // answered No) together as errors.
    int Converted() const { return m_records.Count(Outcome::Converted); }
    int Failed() const { return m_records.Count(Outcome::Failed); }
    // Clips whose output with these settings was there already: neither
    // converted nor asked about (OutputMark).
    int AlreadyConverted() const { return m_records.Count(Outcome::Already); }
    // The bytes of the converted files' inputs, as they were when their
    // conversion ended, and of their outputs on disk under their names.
    wxFileOffset BytesIn() const { return m_records.BytesIn(); }
    wxFileOffset BytesOut() const { return m_records.BytesOut(); }
    // What the files that are done came to, for the closing summary and
    // the status bar.
    // Without listFailed, the failed files are counted but not listed.
    RunSummary Summary(bool listFailed = true) const;
    // The process ids of the ffmpeg processes running now, in list order.
    std::vector<int> ChildIds() const { return m_set.ChildIds(); }

private:
    struct Item;
    enum class Admission { Started, Wait };

    void MakeItem(size_t index);
    void SweepLeftovers();
    void Pump();
    void PumpLater();
    Admission Admit(size_t index);
    bool PlanName(Item& item, bool* needsAsking, bool* settled);
    // Its name is settled and, where it was taken, answered Yes.
    void StartNamed(size_t index);
    void StartConversion(size_t index);
    // The running set's side of each file: conversion_start.cpp and
    // conversion_end.cpp.
    SetLaunch PrepareStart(size_t index, const ThreadBudget& budget, bool mayWait) override;
    void StartFailed(size_t index) override;
    double Output(size_t index, const char* data, size_t size) override;
    void SpaceWanted(size_t index) override;
    void Ended(size_t index, const SetEnd& end) override;
    void LetGoForSpace(size_t index, const wxString& reason);
    bool DeleteInput(size_t index);
    void RemoveInput(size_t index);
    // Why the clip of a file must stay after all, found right before it
    // goes, or empty.
    wxString DeletionDoubt(size_t index) const;
    // The folder for converted clips is not the one the run began with.
    bool OutputFolderChanged() const;
    void LeaveConverted(size_t index, const wxFileName& output);
    void LeaveConverted(size_t index, const wxFileName& output, const OutputMark& mark);
    // What the output just made shows of its clip, before the output is
    // listed, and the mark it is listed with: conversion_keep.cpp.
    unsigned JudgeConversion(size_t index, const std::string& errors, const wxString& output,
                             wxFileOffset outputBytes);
    OutputMark MarkFor(const Item& item) const;
    ConvertedClip ConvertedOf(const Item& item) const;
    // Deletes the input unless the checks keep it (KeepingLine); false
    // when that waits for the output's whole decode, the file finishing
    // with outcome in ReadBackDone.
    bool KeepOrRemove(size_t index, const ConvertedClip& converted, Outcome outcome);
    void ReadBackDone(size_t index, const DecodedOutput& decoded, bool gaveUp);
    wxFileName OutputName(const Item& item) const;
    void Fail(size_t index, const wxString& reason);
    void Finish(size_t index, Outcome outcome);
    void EmitFinished(const wxStopWatch& turn);
    double Weight(const Item& item) const;
    int ThreadsFor(size_t index, ThreadBudget budget) const;
    ConversionReports ReportsOf(const Item& item) const;
    void CheckEnd();
    void LogClosing();
    // How many of the clip's sound tracks its output leaves out.
    int SoundTracksLeftOut(size_t index) const;

    RunHost& m_host;
    RunSettings m_settings;
    std::vector<std::unique_ptr<Item>> m_items;
    // What the files are made from; gone once they are.
    std::unique_ptr<RunPlan> m_plan;
    size_t m_nextAdmit = 0;
    size_t m_nextEmit = 0;
    // The plan was given up before it was complete: nothing is started.
    bool m_planGivenUp = false;
    // The file at m_nextAdmit waits for the answer to its question.
    bool m_asking = false;
    bool m_stopping = false;
    bool m_ended = false;
    // The answers given "for the rest of this run", in the plan and at the
    // files' turns.
    StandingAnswers m_standing;
    // Outputs' names compared as their folders' disks compare them.
    NameKeys m_nameKeys;
    // The counts and the summary, on their way to the log; a long list of
    // failed files is made from their records as it goes, up to this one,
    // and then what follows it.
    LogPieces m_closing;
    bool m_listingFailed = false;
    size_t m_listedUpTo = 0;
    wxString m_closingTail;
    // What killed runs left in the run's folders goes before anything
    // else, in turns: the files up to this one are made (Item) and their
    // folders known.
    size_t m_sweptUpTo = 0;
    bool m_swept = false;
    LeftoverSweep m_leftovers;
    RunRecords m_records;
    FolderIdentity m_outputFolderAtStart;
    RunWork m_work;
    // How the conversions that have ended went, for the time left.
    ConversionPaces m_paces;
    std::chrono::steady_clock::time_point m_pausedAt;
    // A run that finds file after file it cannot start gives the event
    // loop its turn between them: Stop, a signal and the close box still
    // act at once, whatever the number of files.
    std::unique_ptr<wxTimer> m_later;
    // The output folders whose index could not take an output, said once.
    std::set<wxString> m_unlistedFolders;
    // Gone before the files: no ffmpeg outlives its temporary output.
    RunningSet m_set;
    // The outputs decoded whole before their clips go; gone first, each
    // decode told to give up and waited for.
    std::unique_ptr<ReadBacks> m_readBacks;
};

#endif
