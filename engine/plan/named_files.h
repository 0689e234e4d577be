#ifndef REELPRESS_ENGINE_NAMED_FILES_H
#define REELPRESS_ENGINE_NAMED_FILES_H

#include "engine/texts/name_problem.h"

#include <wx/string.h>

// Files named to the program (on its command line, by the file manager's
// "Open With", or dropped on its window): which of them can be selected.

// What is at path, links followed as the file dialog follows them.
NameProblem CheckNamedFile(const wxString& path);

// The full path of a name as it was given: a relative name is taken in
// workingFolder. Only "." steps are dropped: "a/../b" stays as it is,
// because with a link at a the system finds another b than the text says.
wxString FullPathOf(const wxString& name, const wxString& workingFolder);

#endif
