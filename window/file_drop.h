#ifndef REELPRESS_WINDOW_FILE_DROP_H
#define REELPRESS_WINDOW_FILE_DROP_H

#include <wx/dnd.h>

class MyFrame;

// Files dropped on the message log are selected as files named on the
// command line are; while a run goes on a drop is refused.
class MyFileDrop : public wxFileDropTarget
{
public:
    explicit MyFileDrop(MyFrame* frame);

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

    // A drop is always a copy, whatever the keys held: a file manager that is
    // told that its files were moved deletes them. (Entering asks OnDragOver.)
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    MyFrame* m_frame;
};


#endif
