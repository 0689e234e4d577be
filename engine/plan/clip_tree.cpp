#include "engine/plan/clip_tree.h"

#include "engine/plan/input_identity.h"

#include "engine/plan/clip_extensions.h"
#include "engine/texts/log_texts.h"
#include "engine/plan/natural_order.h"
#include "engine/disk/output_files.h"
#include "engine/disk/output_index.h"
#include "engine/disk/output_mark.h"

#include <wx/filename.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <algorithm>
#include <set>
#include <utility>

namespace
{

class TreeWalk
{
public:
    explicit TreeWalk(ClipTree& tree) : m_tree(tree) {}

    void Walk(const wxString& folder, bool top)
    {
        DIR* dir = opendir(folder.fn_str());
        if ( !dir )
        {
            m_tree.unreadable.push_back(folder);
            return;
        }
        struct stat self;
        if ( fstat(dirfd(dir), &self) == 0 )
        {
            if ( top )
                m_topDevice = self.st_dev;
            else if ( self.st_dev != m_topDevice )
                m_tree.otherVolumes = true;
            // A bind mount can show a folder again below itself.
            if ( !m_seen.insert(std::make_pair(self.st_dev, self.st_ino)).second )
            {
                closedir(dir);
                return;
            }
        }

        std::vector<wxString> clips;
        std::vector<wxString> folders;
        bool indexed = false;
        const bool listed = Read(dir, &clips, &folders, &indexed);
        closedir(dir);
        // A listing that broke off is not taken at all: half a folder
        // would be converted, and perhaps deleted, without a word.
        if ( !listed )
        {
            m_tree.unreadable.push_back(folder);
            return;
        }

        // Only a folder that holds an index is looked at for outputs: the
        // others cost nothing more than their listing.
        if ( indexed && !clips.empty() )
            m_tree.outputsLeftOut +=
                LeaveOutListedOutputs(folder, &clips, -1, &m_tree.outputsLeftOutNamed,
                                      DECLINED_NAMED_UP_TO + 1);
        if ( !clips.empty() )
        {
            SortNaturally(clips);
            m_tree.clipCount += clips.size();
            m_tree.folders.push_back(ClipTree::Folder{ folder, std::move(clips) });
        }
        SortNaturally(folders);
        for ( const wxString& name : folders )
            Walk(wxFileName(folder, name).GetFullPath(), false);
    }

private:
    bool Read(DIR* dir, std::vector<wxString>* clips, std::vector<wxString>* folders,
              bool* indexed)
    {
        const int fd = dirfd(dir);
        for ( ;; )
        {
            errno = 0;
            const dirent* entry = readdir(dir);
            if ( !entry )
                return errno == 0;
            const char* name = entry->d_name;
            // Hidden names, "." and ".." among them; the temporary outputs
            // are hidden too.
            if ( name[0] == '.' )
            {
                *indexed = *indexed || strcmp(name, OUTPUT_INDEX_NAME) == 0;
                continue;
            }
            unsigned char type = entry->d_type;
            struct stat info;
            if ( type == DT_UNKNOWN )
            {
                if ( fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 )
                    continue;
                type = S_ISDIR(info.st_mode) ? DT_DIR
                       : S_ISLNK(info.st_mode) ? DT_LNK
                       : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if ( type == DT_DIR )
            {
                folders->push_back(wxString(name, *wxConvFileName));
                continue;
            }
            if ( (type != DT_REG && type != DT_LNK) || !HasClipExtension(name) )
                continue;
            // A link counts as what it leads to: a plain file is taken, as
            // the file dialog takes it; a folder is not followed.
            if ( type == DT_LNK && (fstatat(fd, name, &info, 0) != 0 || !S_ISREG(info.st_mode)) )
                continue;
            const wxString clip(name, *wxConvFileName);
            if ( !IsTemporaryOutputName(clip) )
                clips->push_back(clip);
        }
    }

    ClipTree& m_tree;
    dev_t m_topDevice = 0;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};

} // namespace

ClipTree ListClipTree(const wxString& top)
{
    ClipTree tree;
    // "DCIM/" and "DCIM" are the same folder, and give the same paths.
    wxString folder = wxFileName::DirName(top, wxPATH_NATIVE).GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);
    if ( folder.empty() && top.StartsWith("/") )
        folder = "/";
    tree.top = folder;
    TreeWalk(tree).Walk(folder, true);
    // One conversion per file, whichever names of the card lead to it.
    const std::vector<bool> keep = OnePathPerFile(tree.Paths());
    size_t at = 0;
    for ( ClipTree::Folder& listed : tree.folders )
    {
        std::vector<wxString> clips;
        for ( wxString& clip : listed.clips )
            if ( keep[at++] )
                clips.push_back(std::move(clip));
        tree.duplicates += listed.clips.size() - clips.size();
        listed.clips = std::move(clips);
    }
    tree.clipCount -= tree.duplicates;
    tree.folders.erase(std::remove_if(tree.folders.begin(), tree.folders.end(),
                                      [](const ClipTree::Folder& f) { return f.clips.empty(); }),
                       tree.folders.end());
    return tree;
}

std::vector<wxString> ClipTree::Paths() const
{
    std::vector<wxString> paths;
    paths.reserve(clipCount);
    for ( const Folder& folder : folders )
        for ( const wxString& name : folder.clips )
            paths.push_back(folder.PathOf(name));
    return paths;
}
