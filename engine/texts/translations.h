#ifndef REELPRESS_ENGINE_TRANSLATIONS_H
#define REELPRESS_ENGINE_TRANSLATIONS_H

#include <wx/string.h>

// The catalogue of the program's own texts: po/reelpress.pot, and
// share/locale/LANG/LC_MESSAGES/reelpress.mo once installed.
extern const char* const TEXT_DOMAIN;

// Shows the program's texts, and wxWidgets' own (the dialogs' buttons), in
// the user's language as the environment names it (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG). The catalogues are looked for in programFolder's
// locale/ (a build folder's), in the share/locale/ of the install prefix
// the program lies under, then where wxWidgets looks on its own. Under the C or POSIX locale every
// text stays the English it is written in, as gettext has it. Numbers keep
// the C locale whatever the language: the log's sizes and ratios read the
// same everywhere.
void UseUserLanguage(const wxString& programFolder);

// The folder of the running program's executable.
wxString ProgramFolder();

#endif
