#ifndef REELPRESS_ENGINE_OUTPUT_FOLDER_H
#define REELPRESS_ENGINE_OUTPUT_FOLDER_H

#include <wx/filename.h>
#include <wx/string.h>

#include <sys/types.h>

// Where a clip's output goes: beside the clip, or into a folder the user
// chose ("Save converted clips: in a folder..."), with the tree of the
// selected folder rebuilt below it: DCIM/101CANON/MVI_0102.AVI of a
// selection of DCIM goes to FOLDER/101CANON/MVI_0102.<format>.

// The output's name, before any numbering. outputFolder empty: beside the
// input. Else in outputFolder, at the input's place below treeRoot when it
// lies below it (treeRoot empty, or an input elsewhere: in outputFolder
// itself).
wxFileName OutputNameFor(const wxString& input, const wxString& format,
                         const wxString& outputFolder, const wxString& treeRoot);

// Which folder a name leads to: its device and inode. A disk unmounted
// under the name, or another folder put at it, is another folder.
struct FolderIdentity
{
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FolderIdentity& other) const
    {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

// Unknown when no folder is there.
FolderIdentity FolderIdentityOf(const wxString& folder);

// Makes the folders between outputFolder and the output's folder that are
// not there yet, and only those, each a real folder: a link on the way,
// which could lead anywhere, is refused, and so is a step that is no plain
// name. outputFolder itself must be there, and be the folder chosen
// (where chosen is known). Empty when the output's folder is ready, else
// why not, for the log.
wxString MakeOutputFolders(const wxString& outputFolder, const wxFileName& output,
                           const FolderIdentity& chosen = FolderIdentity());

// Why folder cannot take a run's outputs, as one line for the log, or
// empty: it is not there, it cannot be written to, its disk is full, or it
// lies inside treeTop, the selected folder tree (its outputs would be
// clips of that tree), by whatever way: a link, a bind mount, another
// mount of the same disk. treeTop may be empty.
wxString OutputFolderProblem(const wxString& folder, const wxString& treeTop);

#endif
