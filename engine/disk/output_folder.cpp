#include "engine/disk/output_folder.h"

#include "engine/disk/disk_space.h"
#include "engine/texts/log_texts.h"

#include <wx/filefn.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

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
    const wxString prefix = top.EndsWith("/") ? top : top + "/";
    return path.StartsWith(prefix);
}

// Whether top is folder itself or one of the folders above it, told by
// device and inode, whatever names lead to either.
bool ReachesUpTo(const wxString& folder, const struct stat& top)
{
    int fd = open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The deepest tree a path can name ends well before this.
    for ( int steps = 0; fd >= 0 && steps < PATH_MAX; ++steps )
    {
        struct stat here;
        struct stat above;
        if ( fstat(fd, &here) != 0 )
            break;
        if ( here.st_dev == top.st_dev && here.st_ino == top.st_ino )
        {
            close(fd);
            return true;
        }
        const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = up;
        // The root is its own parent.
        if ( fd < 0 || fstat(fd, &above) != 0 ||
             (above.st_dev == here.st_dev && above.st_ino == here.st_ino) )
            break;
    }
    if ( fd >= 0 )
        close(fd);
    return false;
}

// A name of /proc/self/mountinfo, whose spaces, tabs, new lines and
// backslashes are written as octal escapes.
std::string MountInfoName(const std::string& field)
{
    std::string name;
    for ( size_t i = 0; i < field.size(); ++i )
    {
        if ( field[i] == '\\' && i + 3 < field.size() )
        {
            const std::string digits = field.substr(i + 1, 3);
            if ( digits.find_first_not_of("01234567") == std::string::npos )
            {
                name += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        name += field[i];
    }
    return name;
}

bool PathInside(const std::string& path, const std::string& top)
{
    return top == "/" || path == top ||
           (path.size() > top.size() && path.compare(0, top.size(), top) == 0 &&
            path[top.size()] == '/');
}

// Where a real path lies on its file system: the file system's device as
// the mount table names it, and the path from the file system's own root.
// A bind mount shows a folder of a disk at another name; its place is the
// folder's own. Empty when the mount table cannot be read.
std::pair<std::string, std::string> PlaceOnDisk(const std::string& real)
{
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    std::string device, root, at;
    while ( std::getline(table, line) )
    {
        std::istringstream fields(line);
        std::string id, parent, numbers, mountRoot, mountPoint;
        if ( !(fields >> id >> parent >> numbers >> mountRoot >> mountPoint) )
            continue;
        mountPoint = MountInfoName(mountPoint);
        // The deepest mount holding the path; of mounts at one place the
        // last, which covers those before it.
        if ( PathInside(real, mountPoint) && (at.empty() || mountPoint.size() >= at.size()) )
        {
            device = numbers;
            root = MountInfoName(mountRoot);
            at = mountPoint;
        }
    }
    if ( at.empty() )
        return {};
    std::string rest = at == "/" ? real : real.substr(at.size());
    std::string place = root == "/" ? rest : root + rest;
    if ( place.empty() )
        place = "/";
    return { device, place };
}

// Whether a folder below top (links not followed) is the very folder
// wanted: looked for folder by folder, at most that many and that deep (a
// bind mount can make a loop).
bool FolderBelow(const std::string& top, const struct stat& wanted, size_t* budget, int depth)
{
    if ( depth <= 0 )
        return false;
    DIR* dir = opendir(top.c_str());
    if ( !dir )
        return false;
    bool found = false;
    while ( !found && *budget > 0 )
    {
        const dirent* entry = readdir(dir);
        if ( !entry )
            break;
        const std::string name = entry->d_name;
        if ( name == "." || name == ".." ||
             (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) )
            continue;
        const std::string path = top + "/" + name;
        struct stat info;
        if ( lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) )
            continue;
        --*budget;
        found = (info.st_dev == wanted.st_dev && info.st_ino == wanted.st_ino) ||
                FolderBelow(path, wanted, budget, depth - 1);
    }
    closedir(dir);
    return found;
}

// Whether folder lies inside top on the disk itself, whichever mounts show
// either.
bool InsideOnDisk(const wxString& folder, const wxString& top)
{
    const wxCharBuffer folderName = folder.fn_str();
    const wxCharBuffer topName = top.fn_str();
    if ( !folderName.data() || !topName.data() )
        return false;
    const auto folderPlace = PlaceOnDisk(folderName.data());
    const auto topPlace = PlaceOnDisk(topName.data());
    if ( !folderPlace.first.empty() && !topPlace.first.empty() )
        return folderPlace.first == topPlace.first &&
               PathInside(folderPlace.second, topPlace.second);
    // A chroot's mount table leaves out the mount that holds its root: the
    // folder is then looked for among top's own, as far as a card's tree
    // goes.
    struct stat wanted;
    size_t budget = 100000;
    return stat(folderName.data(), &wanted) == 0 && FolderBelow(topName.data(), wanted, &budget, 32);
}

} // namespace

FolderIdentity FolderIdentityOf(const wxString& folder)
{
    FolderIdentity identity;
    struct stat info;
    const wxCharBuffer name = folder.fn_str();
    if ( name.data() && stat(name.data(), &info) == 0 && S_ISDIR(info.st_mode) )
    {
        identity.known = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
    }
    return identity;
}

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
    if ( !Inside(folder, treeRoot) || folder == treeRoot )
        return placed;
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

wxString MakeOutputFolders(const wxString& outputFolder, const wxFileName& output,
                           const FolderIdentity& chosen)
{
    if ( outputFolder.empty() )
        return wxString();
    int fd = open(outputFolder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if ( fd < 0 )
        return REASON_OUTPUT_FOLDER_GONE;
    struct stat opened;
    if ( chosen.known && (fstat(fd, &opened) != 0 || opened.st_dev != chosen.device ||
                          opened.st_ino != chosen.inode) )
    {
        close(fd);
        return REASON_OUTPUT_FOLDER_GONE;
    }
    const wxFileName top = wxFileName::DirName(outputFolder, wxPATH_NATIVE);
    const wxArrayString topDirs = top.GetDirs();
    const wxArrayString dirs = output.GetDirs();
    wxString reason;
    wxFileName reached(top);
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
    const wxString top = treeTop.empty() ? wxString() : RealFolder(treeTop);
    struct stat topInfo;
    if ( !top.empty() && (Inside(real, top) ||
                          (stat(top.fn_str(), &topInfo) == 0 && ReachesUpTo(real, topInfo)) ||
                          InsideOnDisk(real, top)) )
        return OutputFolderRefusedText(folder, OUTPUT_FOLDER_INSIDE);
    return wxString();
}
