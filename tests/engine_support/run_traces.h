#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_RUN_TRACES_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_RUN_TRACES_H

#include "engine_support/files.h"

#include <wx/string.h>

// What a run left behind, shown so that two runs can be compared as text:
// the engine's tests and the window's compare the same cases.

// text with folder shown as "{F}".
wxString Placeheld(const wxString& text, const wxString& folder);

// Every name in folder, hidden ones too, with its size, one a line; the
// hidden index of the outputs, which tests of its own look at, left out.
wxString FolderState(const wxString& folder);

// The inputs the fake ffmpeg was asked to convert, whatever the order, one
// a line, folder shown as "{F}"; the rest of their arguments, but the
// temporary output, are checked to be the same for all of them.
wxString ConvertedInputs(const CallList& calls, const wxString& folder);

// How many conversions the fake ffmpeg was asked for.
size_t ConversionsStarted(const CallList& calls);

#endif
