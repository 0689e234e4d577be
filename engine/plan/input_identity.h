#ifndef REELPRESS_ENGINE_INPUT_IDENTITY_H
#define REELPRESS_ENGINE_INPUT_IDENTITY_H

#include <wx/string.h>

#include <vector>

// One file, one conversion: several names may lead to the same file (a
// name given twice, "other/../other/C.AVI", a link, a hard link), and a
// file converted twice side by side, with deletion, fails or loses its
// output. Files are told apart by device and inode, links followed.

// Which of paths to keep, one entry per path: of the names of one file
// the first that is no link is kept (a link deleted after its conversion
// would leave the clip itself behind), or the first of all when each is
// a link. A name that leads to nothing is kept, to be reported as it is.
std::vector<bool> OnePathPerFile(const std::vector<wxString>& paths);

#endif
