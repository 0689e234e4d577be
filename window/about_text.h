#ifndef REELPRESS_WINDOW_ABOUT_TEXT_H
#define REELPRESS_WINDOW_ABOUT_TEXT_H

#include <wx/aboutdlg.h>
#include <wx/string.h>

// The window title, also the program's name and version on the command line.
extern const char* const PROGRAM_TITLE;

// The project's page, where faults are reported.
extern const char* const PROJECT_PAGE;

// What the About box shows, in the desktop's own About dialog: name,
// version, what the program is, its licence and where to report faults.
wxAboutDialogInfo AboutInfo();

#endif
