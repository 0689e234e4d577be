#include "engine/plan/named_files.h"

#include "engine/disk/output_files.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

NameProblem CheckNamedFile(const wxString& path)
{
    if ( path.empty() )
        return NameProblem::Missing;
    const wxCharBuffer bytes = path.fn_str();
    struct stat info;
    if ( stat(bytes, &info) != 0 )
        return NameProblem::Missing;
    // A device or a pipe would be read for ever, or read once and gone.
    if ( !S_ISREG(info.st_mode) )
        return NameProblem::NotAFile;
    if ( access(bytes, R_OK) != 0 )
        return NameProblem::Unreadable;
    // Half a clip at best, and the next run in its folder removes it.
    if ( IsTemporaryOutputName(wxFileName(path).GetFullName()) )
        return NameProblem::Temporary;
    return NameProblem::None;
}

wxString FullPathOf(const wxString& name, const wxString& workingFolder)
{
    if ( name.empty() )
        return name;
    wxFileName path(name, wxPATH_NATIVE);
    // No wxPATH_NORM_TILDE: a file may well be called "~clip.avi".
    if ( !path.IsAbsolute() )
        path.Normalize(wxPATH_NORM_ABSOLUTE, workingFolder);
    const wxArrayString dirs = path.GetDirs();
    for ( size_t n = dirs.size(); n-- > 0; )
    {
        if ( dirs[n] == "." )
            path.RemoveDir(n);
    }
    return path.GetFullPath();
}
