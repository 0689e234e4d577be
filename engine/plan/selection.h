#ifndef REELPRESS_ENGINE_SELECTION_H
#define REELPRESS_ENGINE_SELECTION_H

#include "engine/plan/clip_tree.h"

#include <wx/string.h>

#include <vector>

// What the user has selected for conversion. The values start at 10 so that
// a mode can never be mistaken for an id or a count.
enum
{
    SEL_SINGLE_FILE = 10,
    SEL_EXTENSION_IN_FOLDER = 11,
    SEL_NONE = 12,
    SEL_FILE_LIST = 13,
    SEL_FOLDER_TREE = 14
};

// The files a run converts: one file, every file of one extension in a
// folder, a list of named files, or the clips of a folder and of every
// folder below it. An input that a run deleted is
// forgotten, so that the next run over the same selection passes it over.
class Selection
{
public:
    int Mode() const { return m_mode; }

    void SelectFile(const wxString& path);
    // Lists folder for the files of that extension, in natural order
    // (MVI_2 before MVI_10). Returns how many the first look found, which
    // the log reports; a folder that holds none leaves nothing selected.
    // The extension is compared in any letter case: a camera's MVI_0001.AVI
    // and a phone's copy mvi_0022.avi are both taken.
    // Outputs of earlier runs are left out (LeaveOutListedOutputs), and
    // counted in OutputsLeftOut().
    int SelectExtension(const wxString& folder, const wxString& extension);
    size_t OutputsLeftOut() const { return m_outputsLeftOut; }
    // The first few of them, for the log to name.
    const std::vector<wxString>& OutputsLeftOutNamed() const { return m_outputsLeftOutNamed; }
    // Lists folder and the folders below it for clips (ListClipTree); what
    // it found is what the log reports. A tree without a clip leaves
    // nothing selected.
    const ClipTree& SelectFolderTree(const wxString& folder);
    void SelectList(const std::vector<wxString>& paths);
    void Clear() { m_mode = SEL_NONE; }

    // The full paths a run converts, in order, without the forgotten ones.
    std::vector<wxString> Inputs() const;
    // A single file runs without the closing counts of a folder or a list.
    bool EndsWithCounts() const { return m_mode != SEL_SINGLE_FILE; }
    // The input at path was deleted.
    void Forget(const wxString& path);

    const wxString& File() const { return m_file; }
    const wxString& Folder() const { return m_folder; }
    // The bare names of an extension's files, "" where one was forgotten.
    const std::vector<wxString>& FolderFiles() const { return m_folderFiles; }
    const std::vector<wxString>& List() const { return m_list; }
    // The folder tree's clips, "" where one was forgotten.
    const ClipTree& Tree() const { return m_tree; }

private:
    int m_mode = SEL_NONE;
    wxString m_file;
    wxString m_folder;
    std::vector<wxString> m_folderFiles;
    size_t m_outputsLeftOut = 0;
    std::vector<wxString> m_outputsLeftOutNamed;
    std::vector<wxString> m_list;
    ClipTree m_tree;
};

#endif
