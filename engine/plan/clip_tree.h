#ifndef REELPRESS_ENGINE_CLIP_TREE_H
#define REELPRESS_ENGINE_CLIP_TREE_H

#include <wx/string.h>

#include <vector>

// The clips of a folder and of every folder below it, as "Select folder"
// takes them: a camera card's DCIM with 100CANON, 101CANON, ... below it.
struct ClipTree
{
    struct Folder
    {
        wxString path;
        // Bare names, in natural order.
        std::vector<wxString> clips;
        // The full path of one of them: path and name joined as
        // wxFileName joins them, for a fraction of its time (100,000 of
        // them are selected at once).
        wxString PathOf(const wxString& name) const
        {
            return path.EndsWith("/") ? path + name : path + "/" + name;
        }
    };

    // The folder listed, as the paths below begin with it.
    wxString top;
    // The folders that hold clips, in the order they are converted: a
    // folder's own clips first, then each of its sub-folders, depth first,
    // the sub-folders in natural order.
    std::vector<Folder> folders;
    size_t clipCount = 0;
    // Outputs of earlier runs that their folders' indexes list: they are
    // not clips to convert again.
    size_t outputsLeftOut = 0;
    // The full paths of the first few of them, for the log to name.
    std::vector<wxString> outputsLeftOutNamed;
    // Names left out since another name in the tree leads to the same
    // file (a link beside the clip it leads to).
    size_t duplicates = 0;
    // Folders that could not be listed, each once; nothing of them or
    // below them is taken.
    std::vector<wxString> unreadable;
    // Some folder below the top lies on another volume than the top.
    bool otherVolumes = false;

    // The full paths of the clips, in order.
    std::vector<wxString> Paths() const;
};

// Lists top and every folder below it for clips (HasClipExtension): plain
// files and links to plain files. Hidden files and folders, the program's
// temporary outputs, its earlier outputs (LeaveOutListedOutputs) and everything that is neither file nor folder are
// left out, and links to folders are not followed, so that no folder is
// reached twice and no link makes a loop; a folder reached again through a
// mount is passed over as well.
ClipTree ListClipTree(const wxString& top);

#endif
