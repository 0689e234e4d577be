#ifndef REELPRESS_ENGINE_OUTPUT_PLAN_H
#define REELPRESS_ENGINE_OUTPUT_PLAN_H

#include <wx/filename.h>

#include <functional>

// Whether a name is taken, as the caller sees the file system: as it is
// now, or as it will be by a file's turn in the run.
using NameTakenFn = std::function<bool(const wxFileName&)>;

// The name an output gets when its own name is taken: the first of
// name_1, name_2, ... that is free, always numbered from the input's own
// name (clip_2, never clip_1_1).
wxFileName NumberedName(const wxFileName& taken, const NameTakenFn& nameTaken);

#endif
