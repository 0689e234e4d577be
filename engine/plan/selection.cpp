#include "engine/plan/selection.h"

#include "engine/plan/clip_extensions.h"
#include "engine/texts/log_texts.h"
#include "engine/plan/natural_order.h"
#include "engine/disk/output_index.h"
#include "engine/disk/output_mark.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>

namespace
{

// A name is taken when its extension, what follows its last dot, is the
// chosen one in any letter case. The extension is compared as text and
// never used as a pattern: a name may hold '*' or '?', and clip.m?v must
// not pull in clip.mov as well, which would be converted and perhaps
// deleted. A chosen name without a dot takes the names that end in one,
// as the pattern "*." always did. Names and extension are the system's
// bytes: most names of a large folder are passed over unconverted.
bool HasExtension(const char* name, const char* extension)
{
    if ( !*extension )
        return *name && name[strlen(name) - 1] == '.';
    const char* own = ExtensionOf(name);
    return own && SameExtension(own, extension);
}

// Yields what wxDir::GetFirst(wxEmptyString, wxDIR_FILES) and
// wxDir::GetNext yield, in the same order, of the names that have the
// extension: hidden ones and folders (links to folders too) left out.
// wxDir builds a path and asks the system for the type of every entry,
// which made a selection in a folder of many thousand files take seconds;
// the listing itself tells the type of all but links and the odd file
// system.
class FileListing
{
public:
    FileListing(const wxString& folder, const wxString& extension)
        : m_folder(folder), m_extension(extension.fn_str()),
          m_dir(m_extension.data() ? opendir(folder.fn_str()) : nullptr) {}
    ~FileListing()
    {
        if ( m_dir )
            closedir(m_dir);
    }

    // The bytes of the next name, valid until the next call; nullptr at the
    // end.
    const char* First()
    {
        if ( !m_dir )
            return nullptr;
        rewinddir(m_dir);
        return Next();
    }

    const char* Next()
    {
        while ( const dirent* entry = m_dir ? readdir(m_dir) : nullptr )
        {
            // As wxDir lists: a leading dot hides a name.
            if ( entry->d_name[0] == '.' || !HasExtension(entry->d_name, m_extension) ||
                 IsFolder(*entry) )
                continue;
            return entry->d_name;
        }
        return nullptr;
    }

private:
    bool IsFolder(const dirent& entry) const
    {
        switch ( entry.d_type )
        {
            case DT_DIR: return true;
            case DT_LNK:
            case DT_UNKNOWN:
                return wxDirExists(
                    wxFileName(m_folder, wxString(entry.d_name, *wxConvFileName)).GetFullPath());
            default: return false;
        }
    }

    wxString m_folder;
    wxCharBuffer m_extension;
    DIR* m_dir;

    wxDECLARE_NO_COPY_CLASS(FileListing);
};

} // namespace

void Selection::SelectFile(const wxString& path)
{
    m_file = path;
    m_mode = SEL_SINGLE_FILE;
}

int Selection::SelectExtension(const wxString& folder, const wxString& extension)
{
    m_folder = folder;

    // The folder is listed twice, once to count and once to keep the names;
    // files may come and go in between, and no more are kept than were
    // counted. It is opened with wxDir first, so that a folder that cannot
    // be listed is reported as the toolkit reports it.
    const bool opened = wxDir::Exists(m_folder) && wxDir().Open(m_folder);
    FileListing dir(m_folder, extension);

    int count = 0;
    if ( opened )
    {
        for ( const char* name = dir.First(); name; name = dir.Next() )
            ++count;
    }

    m_folderFiles.clear();
    m_folderFiles.reserve(count);
    m_outputsLeftOut = 0;
    m_outputsLeftOutNamed.clear();
    if ( opened )
    {
        for ( const char* name = dir.First();
              name && static_cast<int>(m_folderFiles.size()) < count; name = dir.Next() )
            m_folderFiles.push_back(wxString(name, *wxConvFileName));
        m_outputsLeftOut = LeaveOutListedOutputs(m_folder, &m_folderFiles, -1,
                                                 &m_outputsLeftOutNamed, DECLINED_NAMED_UP_TO + 1);
        // Converted in the order a file manager shows them, MVI_2 before
        // MVI_10, not in the order the folder happens to keep them.
        SortNaturally(m_folderFiles);
    }
    // A selection that found no file leaves nothing selected. The earlier
    // one would otherwise stay in force behind a log line that says 0
    // files, and the next Convert would convert, and perhaps delete, a
    // file that the user's last choice did not name.
    m_mode = m_folderFiles.empty() ? SEL_NONE : SEL_EXTENSION_IN_FOLDER;
    // What the log reports is what is selected: the outputs are said apart.
    return std::max(0, count - static_cast<int>(m_outputsLeftOut));
}

const ClipTree& Selection::SelectFolderTree(const wxString& folder)
{
    m_tree = ListClipTree(folder);
    // As with an extension: nothing found, nothing selected, so that no
    // earlier selection is converted behind a line that says 0 clips.
    m_mode = m_tree.clipCount == 0 ? SEL_NONE : SEL_FOLDER_TREE;
    return m_tree;
}

void Selection::SelectList(const std::vector<wxString>& paths)
{
    m_list = paths;
    m_mode = SEL_FILE_LIST;
}

std::vector<wxString> Selection::Inputs() const
{
    std::vector<wxString> inputs;
    switch ( m_mode )
    {
        case SEL_SINGLE_FILE:
            if ( !m_file.empty() )
                inputs.push_back(m_file);
            break;
        case SEL_EXTENSION_IN_FOLDER:
            for ( const wxString& name : m_folderFiles )
                if ( !name.empty() )
                    inputs.push_back(wxFileName(m_folder, name).GetFullPath());
            break;
        case SEL_FILE_LIST:
            for ( const wxString& path : m_list )
                if ( !path.empty() )
                    inputs.push_back(path);
            break;
        case SEL_FOLDER_TREE:
            inputs.reserve(m_tree.clipCount);
            for ( const ClipTree::Folder& folder : m_tree.folders )
                for ( const wxString& name : folder.clips )
                    if ( !name.empty() )
                        inputs.push_back(folder.PathOf(name));
            break;
    }
    return inputs;
}

void Selection::Forget(const wxString& path)
{
    switch ( m_mode )
    {
        case SEL_EXTENSION_IN_FOLDER:
            for ( wxString& name : m_folderFiles )
                if ( !name.empty() && wxFileName(m_folder, name).GetFullPath() == path )
                    name.clear();
            break;
        case SEL_FILE_LIST:
            for ( wxString& entry : m_list )
                if ( entry == path )
                    entry.clear();
            break;
        case SEL_FOLDER_TREE:
        {
            // Found by its folder first: a run over a whole card forgets
            // one input after each conversion.
            const wxFileName forgotten(path, wxPATH_NATIVE);
            const wxString where = forgotten.GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);
            const wxString name = forgotten.GetFullName();
            for ( ClipTree::Folder& folder : m_tree.folders )
            {
                if ( folder.path != where )
                    continue;
                for ( wxString& clip : folder.clips )
                    if ( clip == name )
                        clip.clear();
            }
            break;
        }
    }
}
