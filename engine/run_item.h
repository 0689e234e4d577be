#ifndef REELPRESS_ENGINE_RUN_ITEM_H
#define REELPRESS_ENGINE_RUN_ITEM_H

// What the run keeps of each file while it goes: shared by the files that
// make up ConversionRun (conversion_run.cpp, run_names.cpp, running_set.cpp,
// conversion_end.cpp), and by nothing else.

#include "engine/child_process.h"
#include "engine/clip_facts.h"
#include "engine/conversion_run.h"
#include "engine/file_safety.h"
#include "engine/output_files.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <chrono>
#include <memory>
#include <string>

// Answers of the questions before the run beyond no (0) and yes (1): none
// is asked for these.
const int ANSWER_ALREADY = 2;
const int ANSWER_LEFT_OUT = 3;

// How long a start that failed for want of resources is tried again when
// no other conversion is left to free them.
const int RETRY_MS = 250;
const int RETRIES_ALONE = 40;

// How long the run starts files before the event loop has its turn.
const long TURN_MS = 40;

struct ConversionRun::Item
{
    wxString input;
    wxFileOffset inputBytes = 0;
    // SPACE_WAIT: held back, with nothing of it written, until the
    // outputs' volume has room again.
    enum Stage { WAITING, START_WAIT, CONVERTING, SPACE_WAIT, FINISHED } stage = WAITING;
    wxFileName output;
    bool named = false;
    // The answer to the rename question, given before the run's first
    // conversion: -1 none, 0 no, 1 yes.
    int answer = -1;
    wxString text;
    ClipFacts facts;
    bool factsRead = false;
    FileIdentity identity;
    bool haveTimes = false;
    wxDateTime accessed;
    wxDateTime modified;
    bool terminated = false;
    int retries = 0;
    // Why the file waits for space, for the log should the run be stopped.
    wxString heldReason;
    // Seconds of the clip that ffmpeg has written; -1 before it says.
    double written = -1;
    // What its decoder and its encoder were each given.
    int threads = 0;
    std::string progressPending;
    // When ffmpeg last reported more written than before (or the run went
    // on after a pause), and when the conversion started.
    std::chrono::steady_clock::time_point lastProgress;
    std::chrono::steady_clock::time_point convertingSince;
    double progressMark = -1;
    bool stalled = false;
    // The input's length when its conversion started.
    wxFileOffset bytesAtStart = 0;
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<TemporaryOutput> temp;
};

#endif
