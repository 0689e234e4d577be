/*
 * Fills in the data of the About dialog; the licence text stays private to this file, while the
 * title and the project page are shared through the header. AboutInfo only returns the data, and
 * showing the dialog is up to its caller.
 */
#include "window/about_text.h"

#include "window/images.h"

#include <wx/translation.h>

// const alone would keep this name local to the file: the extern declaration in the header,
// included above, is what lets other files link to it. The version stands here and again in
// AboutInfo, so both have to change together.
const char* const PROGRAM_TITLE = "Reelpress 1.2";

// The package's metadata names no page of the project's: this is the one
// its other addresses are under.
const char* const PROJECT_PAGE = "https://example.org/reelpress";

namespace
{

// As packaging/copyright gives it for every file of the project.
const char* const LICENCE =
    "MIT License\n"
    "\n"
    "Copyright 2026 Reelpress developers\n"
    "\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy "
    "of this software and associated documentation files (the \"Software\"), to deal "
    "in the Software without restriction, including without limitation the rights "
    "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell "
    "copies of the Software, and to permit persons to whom the Software is "
    "furnished to do so, subject to the following conditions:\n"
    "\n"
    "The above copyright notice and this permission notice shall be included in "
    "all copies or substantial portions of the Software.\n"
    "\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR "
    "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, "
    "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE "
    "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER "
    "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, "
    "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE "
    "SOFTWARE.\n";

} // namespace

wxAboutDialogInfo AboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Reelpress");
    info.SetVersion("1.2");
    // Translated when AboutInfo runs, so the language has to be set up before the call, or the
    // English text is shown.
    info.SetDescription(_("Shrinks camera video clips with FFmpeg"));
    info.SetCopyright("(C) 2026 Reelpress developers");
    // Wrapped to the dialog's width once it is shown (FitAboutDialog).
    info.SetLicence(LICENCE);
    info.SetWebSite(PROJECT_PAGE, _("Report faults and send comments"));
    info.AddDeveloper("Reelpress developers");
    info.SetIcon(ResourceIcons("IDI_APPLICATION").GetIcon(128));
    return info;
}
