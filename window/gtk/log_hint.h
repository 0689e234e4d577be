#ifndef REELPRESS_WINDOW_GTK_LOG_HINT_H
#define REELPRESS_WINDOW_GTK_LOG_HINT_H

#include <wx/string.h>

class wxTextCtrl;

// A hint drawn in the empty log in the theme's dimmed text colour. It is
// no text of the log: selecting, copying and a screen reader's reading of
// the log's lines never meet it; a screen reader hears it as the log's
// description while it is shown. It shows only while the log is empty.
void ShowHintInEmptyLog(wxTextCtrl* log, const wxString& hint);

// The hint goes for good, the log's description with it.
void DropLogHint(wxTextCtrl* log);

// Whether the hint is drawn now: given, not dropped, and the log empty.
bool LogHintShown(wxTextCtrl* log);

#endif
