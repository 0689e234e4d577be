/*
 * Works out where an output goes, makes the sub-folders it needs and tells why an output folder
 * cannot be used. OutputNameFor only computes a path, and MakeOutputFolders relies on that path
 * beginning with the output folder's own directories. For both MakeOutputFolders and
 * OutputFolderProblem an empty string means that nothing is wrong, and other text is the reason.
 */
#include "engine/output_folder.h"

#include "engine/disk_space.h"
#include "engine/log_texts.h"

#include <wx/filefn.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The folder as the system finds it, links and ".." resolved; empty when
// it is not there.
wxString RealFolder(const wxString& folder)
{
    char resolved[PATH_MAX];
    const wxCharBuffer name = folder.fn_str();
    if ( !name.data() || !realpath(name.data(), resolved) )
        return wxString();
    return wxString(resolved, *wxConvFileName);
}

bool Inside(const wxString& path, const wxString& top)
{
    if ( path == top )
        return true;
    // The closing slash keeps "/clips2" from counting as inside "/clips"; the root "/" already
    // ends with one.
    const wxString prefix = top.EndsWith("/") ? top : top + "/";
    return path.StartsWith(prefix);
}

} // namespace

wxFileName OutputNameFor(const wxString& input, const wxString& format,
                         const wxString& outputFolder, const wxString& treeRoot)
{
    wxFileName output(input, wxPATH_NATIVE);
    output.SetExt(format);
    if ( outputFolder.empty() )
        return output;
    wxFileName placed(outputFolder, output.GetFullName(), wxPATH_NATIVE);
    if ( treeRoot.empty() )
        return placed;
    const wxString folder = wxFileName(input, wxPATH_NATIVE).GetPath(wxPATH_GET_VOLUME);
    // An input directly in the root, or outside it, has no sub-folders to repeat and goes straight
    // into the output folder.
    if ( !Inside(folder, treeRoot) || folder == treeRoot )
        return placed;
    // With root "/clips" and input "/clips/a/b/x.mov" this cuts 7 characters and leaves "a/b", so
    // an output folder "/out" gives "/out/a/b" as the place.
    const wxString below = folder.Mid(treeRoot.EndsWith("/") ? treeRoot.length()
                                                             : treeRoot.length() + 1);
    // Each step is a folder's own name as the listing gave it; wxFileName
    // would fold "." or "..", which a listing never gives, and "" means a
    // doubled separator: such a path stays out of the tree and is refused
    // by MakeOutputFolders.
    for ( const wxString& step : wxSplit(below, '/', '\0') )
        placed.AppendDir(step);
    return placed;
}

wxString MakeOutputFolders(const wxString& outputFolder, const wxFileName& output)
{
    if ( outputFolder.empty() )
        return wxString();
    // The output folder itself is never created here. From this descriptor on, each step is made
    // and opened relative to its parent's, so the walk does not resolve the whole path again.
    int fd = open(outputFolder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if ( fd < 0 )
        return REASON_OUTPUT_FOLDER_GONE;
    const wxFileName top = wxFileName::DirName(outputFolder, wxPATH_NATIVE);
    const wxArrayString topDirs = top.GetDirs();
    const wxArrayString dirs = output.GetDirs();
    wxString reason;
    wxFileName reached(top);
    // Starts after the output folder's own directories: for "/out" and "/out/a/b" only "a" and "b"
    // are made. Without sub-folders the loop does nothing and the reason stays empty.
    for ( size_t i = topDirs.size(); i < dirs.size() && reason.empty(); ++i )
    {
        const wxString& step = dirs[i];
        reached.AppendDir(step);
        const wxCharBuffer name = step.fn_str();
        if ( step.empty() || step == "." || step == ".." || step.Find('/') != wxNOT_FOUND ||
             !name.data() )
        {
            reason = OutputFolderNotMadeReason(reached.GetPath(), _("no folder can have that name"));
            break;
        }
        // A name that already exists is no failure yet; the openat below decides whether it is a
        // real folder.
        if ( mkdirat(fd, name.data(), 0777) != 0 && errno != EEXIST )
        {
            reason = OutputFolderNotMadeReason(reached.GetPath(), strerror(errno));
            break;
        }
        // Never through a link: the output stays inside the chosen folder.
        const int next = openat(fd, name.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if ( next < 0 )
        {
            struct stat info;
            reason = fstatat(fd, name.data(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                             S_ISLNK(info.st_mode)
                         ? OutputFolderLinkReason(reached.GetPath())
                         : OutputFolderNotMadeReason(reached.GetPath(), strerror(errno));
            break;
        }
        // The parent is closed only once its child is open, so fd is valid on every way out of the
        // loop and is closed once after it.
        close(fd);
        fd = next;
    }
    close(fd);
    return reason;
}

wxString OutputFolderProblem(const wxString& folder, const wxString& treeTop)
{
    const wxString real = RealFolder(folder);
    if ( real.empty() || !wxDirExists(real) )
        return OutputFolderRefusedText(folder, OUTPUT_FOLDER_MISSING);
    // By the rights the program writes with, its effective ones.
    if ( faccessat(AT_FDCWD, real.fn_str(), W_OK | X_OK, AT_EACCESS) != 0 )
        return OutputFolderRefusedText(folder, OUTPUT_FOLDER_NOT_WRITABLE);
    if ( VolumeFull(real) )
        return OutputFolderRefusedText(folder, OUTPUT_FOLDER_FULL);
    // Both sides are resolved before they are compared, so a link or ".." cannot hide that the
    // folder lies in the tree. The tree's top itself counts as inside; a top that does not resolve
    // skips the check.
    const wxString top = treeTop.empty() ? wxString() : RealFolder(treeTop);
    if ( !top.empty() && Inside(real, top) )
        return OutputFolderRefusedText(folder, OUTPUT_FOLDER_INSIDE);
    return wxString();
}
