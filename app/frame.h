#ifndef REELPRESS_APP_FRAME_H
#define REELPRESS_APP_FRAME_H

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <memory>

class wxChoice;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

// The panel under the message log. It draws nothing; it only gives the
// client area a sunken background while the frame is being built.
class MyCanvas : public wxPanel
{
public:
    explicit MyCanvas(wxWindow* parent);
};

class MyFrame : public wxFrame
{
public:
    MyFrame(const wxString& title, const wxSize& size);
    ~MyFrame() override;

    // Converts one file; 1 when it was converted, 0 when it was not.
    int ConvertFile(wxString path);

    // The one way every part of the program reports to the user.
    void AppendToLog(const wxString& text);

private:
    void BuildToolBar();

    void OnSelectFile(wxCommandEvent& event);
    void OnSelectExtension(wxCommandEvent& event);
    void OnConvertSelection(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnQualitySlider(wxCommandEvent& event);

    wxToolBar* m_toolBar;
    wxSlider* m_qualitySlider;
    wxStaticText* m_qualityLabel;
    wxChoice* m_formatChoice;
    wxChoice* m_deleteChoice;
    wxChoice* m_sizeChoice;
    wxStaticText* m_outputLabel;
    wxStaticText* m_sizeLabel;
    int m_quality;
    wxTextCtrl* m_log;
    int m_formatCount;
    int m_folderFileCount;
    wxString m_formats[12];
    wxString m_deleteChoices[2];
    wxString m_sizeChoices[4];
    int m_frameWidth;
    int m_frameHeight;
    int m_selectionMode;
    wxString m_selectedFile;
    // Null until the first extension selection, then exactly
    // m_folderFileCount bare names.
    std::unique_ptr<wxString[]> m_folderFiles;
    wxString m_folder;
    MyCanvas* m_canvas;
    // The ffmpeg that the start-up check found; every later run uses it too.
    wxString m_ffmpeg;

    friend struct MyFrameTestAccess;

    wxDECLARE_EVENT_TABLE();
};

#endif
