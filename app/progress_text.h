#ifndef REELPRESS_APP_PROGRESS_TEXT_H
#define REELPRESS_APP_PROGRESS_TEXT_H

#include <wx/longlong.h>
#include <wx/string.h>

// What the status bar says while a run goes on: "3 of 20 files, 2:15 left".
// The time left is the time so far scaled by the input bytes still to go;
// before the first file is done there is nothing to scale.
wxString RunProgressText(size_t filesDone, size_t filesTotal, wxULongLong bytesDone,
                         wxULongLong bytesTotal, double secondsSoFar);

// How far the run is, 0 to 1000, for the gauge: by input bytes, or by
// files when the inputs hold no bytes.
int RunProgressPermille(size_t filesDone, size_t filesTotal, wxULongLong bytesDone,
                        wxULongLong bytesTotal);

#endif
