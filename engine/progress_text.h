#ifndef REELPRESS_ENGINE_PROGRESS_TEXT_H
#define REELPRESS_ENGINE_PROGRESS_TEXT_H

#include <wx/string.h>

// What the status bar says while a run goes on: "3 of 20 files · About 2
// minutes left", the estimate as TimeLeftText says it.
// The time left is the time so far scaled by the work still to go (seconds
// of clip); before any work is done there is nothing to scale.
wxString RunProgressText(size_t filesDone, size_t filesTotal, double workDone,
                         double workTotal, double secondsSoFar);

// How far the run is, 0 to 1000, for the gauge: by work, or by files when
// there is no work to go by.
int RunProgressPermille(size_t filesDone, size_t filesTotal, double workDone,
                        double workTotal);

// The window's title while a run goes on: "42% · Reelpress 1.2", the whole
// percent done (of permille) in front of the program's title.
wxString ProgressTitle(int permille, const wxString& title);

#endif
