#ifndef REELPRESS_WINDOW_FILE_FILTERS_H
#define REELPRESS_WINDOW_FILE_FILTERS_H

#include <wx/string.h>

// A file dialog wildcard ("Name|pattern;pattern|Name|pattern...") whose
// patterns match their letters in either case: "*.mov" becomes
// "*.[mM][oO][vV]". The names shown stay as they are. GTK's file chooser
// matches the patterns of its filters with the case as written, and cameras
// write .MOV and .AVI.
wxString AnyCaseWildcard(const wxString& wildcard);

#endif
