#ifndef REELPRESS_ENGINE_RUN_ITEM_H
#define REELPRESS_ENGINE_RUN_ITEM_H

// What the run keeps of each file while it goes: shared by the files that
// make up ConversionRun (conversion_run.cpp, run_names.cpp,
// conversion_start.cpp, conversion_end.cpp), and by nothing else. Its
// ffmpeg is the running set's.

#include "engine/ffmpeg/clip_facts.h"
#include "engine/disk/clip_fingerprint.h"
#include "engine/run/conversion_run.h"
#include "engine/disk/file_safety.h"
#include "engine/disk/input_removal.h"
#include "engine/disk/keep_rules.h"
#include "engine/disk/output_files.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <chrono>
#include <memory>
#include <string>

// What the plan found of a file beyond the answers no (0) and yes (1):
// nobody is asked about these.
const int ANSWER_ALREADY = 2;
const int ANSWER_LEFT_OUT = 3;


// A summary that lists more failed files than this is made in turns.
const size_t FAILED_LISTED_AT_ONCE = 1000;

struct ConversionRun::Item
{
    wxString input;
    wxFileOffset inputBytes = 0;
    // STARTED: handed to the running set, which has it converting, waiting
    // to be tried again, or held until the outputs' volume has room again.
    enum Stage { WAITING, STARTED, FINISHED } stage = WAITING;
    wxFileName output;
    bool named = false;
    // Its output's full path once it is named: the files after it compare
    // their names with it at their turns, thousands of times in a long run.
    wxString namedPath;
    // The answer that holds for its name, from the plan: -1 none, 0 no,
    // 1 yes.
    int answer = -1;
    wxString text;
    ClipFacts facts;
    bool factsRead = false;
    FileIdentity identity;
    // With "Delete input files", the clip as it was opened before ffmpeg
    // was: held until it is deleted or kept.
    HeldInput held;
    // The output as it was named, its date set: it must still be that
    // file when the clip goes.
    FileIdentity outputIdentity;
    // What tells the clip from another of its name and size, taken once
    // before its conversion; and why its conversion kept it (KeptReason).
    ClipFingerprint fingerprint;
    bool fingerprinted = false;
    unsigned kept = 0;
    // While its output is decoded whole: what the decode is judged with,
    // and how the file finishes then.
    std::unique_ptr<ConvertedClip> readBack;
    Outcome readBackOutcome = Outcome::None;
    bool haveTimes = false;
    wxDateTime accessed;
    wxDateTime modified;
    // Why the file waits for space, for the log should the run be stopped.
    wxString heldReason;
    // Seconds of the clip that ffmpeg has written; -1 before it says.
    double written = -1;
    std::string progressPending;
    // When ffmpeg last reported more written than before (or the run went
    // on after a pause), and when the conversion started: for the pace of
    // the run, not for the stall watch, which is the running set's.
    std::chrono::steady_clock::time_point lastReport;
    std::chrono::steady_clock::time_point convertingSince;
    double reportMark = -1;
    // ffmpeg's first report of anything written, when its start-up was
    // over; -1 before it.
    std::chrono::steady_clock::time_point firstReport;
    double firstWritten = -1;
    // The input's length when its conversion started.
    wxFileOffset bytesAtStart = 0;
    std::unique_ptr<TemporaryOutput> temp;
};

#endif
