/*
 * Words the log lines about choosing clips and an output folder: what was selected, what was left
 * out and why, and where the converted clips go. File names, extensions and folders pass through
 * LoggedName before they are put into a translated format, and the lines about a file or folder
 * that cannot be used go through FailureLine as well. The functions keep no state and write
 * nothing themselves: the caller gets the text.
 */
#include "engine/texts/log_texts.h"

namespace
{

// The end of a selection's count line: " (2 duplicates left out)".
wxString DuplicatesLeftOut(size_t duplicates)
{
    if ( duplicates == 0 )
        return wxString();
    // The cast matches %lu, since size_t need not be an unsigned long on every platform.
    return wxString::Format(wxPLURAL(" (%lu duplicate left out)", " (%lu duplicates left out)",
                                     duplicates),
                            static_cast<unsigned long>(duplicates));
}

} // namespace

// wxTRANSLATE marks the text for the catalogue without looking it up, so this constant can be
// built before a language is set.
const ShownText DROP_REFUSED(
    wxTRANSLATE("\n*********** A conversion run is going on: the dropped files were not selected\n"));

wxString LeftOutText(const wxString& fullPath, NameProblem problem)
{
    const wxString path = LoggedName(fullPath);
    switch ( problem )
    {
        case NameProblem::None:
            break;
        case NameProblem::Missing:
            return FailureLine(wxString::Format(_("File %s not found: left out"), path));
        case NameProblem::NotAFile:
            return FailureLine(wxString::Format(_("%s is not a file: left out"), path));
        case NameProblem::Unreadable:
            return FailureLine(wxString::Format(_("File %s cannot be read: left out"), path));
        case NameProblem::Temporary:
            return FailureLine(wxString::Format(
                _("File %s is what an unfinished conversion left: left out"), path));
    }
    // Reached for NameProblem::None: a file without a problem gets no line. With no default in the
    // switch, a compiler can warn about a new problem that has no text yet.
    return wxString();
}

wxString FilesSelectedText(int count, size_t duplicates)
{
    // The line end is added last because the duplicates belong to the same line: 3 and 2 give "3
    // files selected (2 duplicates left out)".
    return wxString::Format(wxPLURAL("%d files selected", "%d files selected", count), count) +
           DuplicatesLeftOut(duplicates) + "\n";
}

wxString FileSelectedText(const wxString& path)
{
    return wxString::Format(_("File %s selected\n"), LoggedName(path));
}

wxString ExtensionSelectedText(int count, const wxString& extension, const wxString& folder)
{
    return wxString::Format(wxPLURAL("%d files with extension \"%s\" selected in %s\n",
                                     "%d files with extension \"%s\" selected in %s\n", count),
                            count,
                            LoggedName(extension), LoggedName(folder));
}

wxString FolderTreeSelectedText(int count, const wxString& folder, size_t duplicates)
{
    return wxString::Format(wxPLURAL("%d clips selected in %s and its sub-folders",
                                     "%d clips selected in %s and its sub-folders", count),
                            count, LoggedName(folder)) +
           DuplicatesLeftOut(duplicates) + "\n";
}

wxString FolderUnreadableText(const wxString& folder)
{
    return FailureLine(wxString::Format(_("Folder %s cannot be read: left out"), LoggedName(folder)));
}

wxString OtherVolumesText(const wxString& folder)
{
    const wxString shown = LoggedName(folder);
    return wxString::Format(_("Some folders below %s lie on other volumes: the disk space "
                              "shown is that of %s\n"), shown, shown);
}

wxString OutputFolderChosenText(const wxString& folder)
{
    return wxString::Format(
        _("Converted clips are saved in %s (with the sub-folders of a selected folder)\n"),
        LoggedName(folder));
}

const ShownText OUTPUTS_BESIDE_CLIPS(wxTRANSLATE("Converted clips are saved beside each clip\n"));

// These are clauses without a capital or a full stop, so that they fit the why of
// OutputFolderRefusedText, which puts a colon before it and the full stop after it.
const ShownText OUTPUT_FOLDER_MISSING(wxTRANSLATE("it is not there"));
const ShownText OUTPUT_FOLDER_NOT_WRITABLE(wxTRANSLATE("it cannot be written to"));
const ShownText OUTPUT_FOLDER_FULL(wxTRANSLATE("its disk is full"));
const ShownText OUTPUT_FOLDER_INSIDE(
    wxTRANSLATE("it lies inside the selected folder, whose clips its outputs would become"));

wxString OutputFolderRefusedText(const wxString& folder, const wxString& why)
{
    return FailureLine(wxString::Format(_("Converted clips cannot be saved in %s: %s. Nothing was "
                                          "converted"),
                                        LoggedName(folder), why));
}
