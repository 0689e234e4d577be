#ifndef REELPRESS_ENGINE_PROGRESS_TEXT_H
#define REELPRESS_ENGINE_PROGRESS_TEXT_H

#include <wx/string.h>

#include <vector>

// What the status bar says while a run goes on: "3 of 20 files · About 2
// minutes left", the estimate as TimeLeftText says it. secondsLeft is
// negative while the time left is not known yet ("Estimating time left").
wxString RunProgressText(size_t filesDone, size_t filesTotal, double secondsLeft);

// Which clips are under way, for the same field: "converting MVI_0001.AVI",
// "converting MVI_0001.AVI and 2 more"; empty when none is. Bare names.
wxString UnderWayText(const std::vector<wxString>& inputs);

// The status field of a run: RunProgressText with the clips under way
// (UnderWayText) after the count, so that a conversion that hangs is seen
// for what it is: "3 of 20 files · converting MVI_0004.AVI · About 2
// minutes left".
wxString RunStatusText(size_t filesDone, size_t filesTotal, double secondsLeft,
                       const std::vector<wxString>& underWay);

// The window's title while a run goes on: "42% · Reelpress 1.2", the whole
// percent done (of permille) in front of the program's title.
wxString ProgressTitle(int permille, const wxString& title);

// The title or the status field of a run that is held: "Paused · " in
// front of what they say.
wxString PausedText(const wxString& text);

#endif
