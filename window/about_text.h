#ifndef REELPRESS_WINDOW_ABOUT_TEXT_H
#define REELPRESS_WINDOW_ABOUT_TEXT_H

#include <wx/arrstr.h>
#include <wx/string.h>

// The window title, also the About box's caption.
extern const char* const PROGRAM_TITLE;

// The message of the About box.
wxString AboutMessage();

#endif
