#include "app/frame.h"

#include "app/about_text.h"
#include "app/accessibility.h"
#include "app/focus_outline.h"
#include "app/ffmpeg_tool.h"
#include "app/ids.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_MENU(ID_SelectFile, MyFrame::OnSelectFile)
    EVT_MENU(ID_SelectExtension, MyFrame::OnSelectExtension)
    EVT_MENU(ID_Convert, MyFrame::OnConvertSelection)
    EVT_MENU(ID_Stop, MyFrame::OnStop)
    EVT_MENU(ID_Exit, MyFrame::OnExit)
    EVT_MENU(ID_About, MyFrame::OnAbout)
    EVT_SIZE(MyFrame::OnResize)
    EVT_SLIDER(ID_Quality, MyFrame::OnQualitySlider)
wxEND_EVENT_TABLE()

MyCanvas::MyCanvas(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER)
{
}

MyFrame::MyFrame(const wxString& title, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE),
      m_toolBar(nullptr),
      m_qualitySlider(nullptr),
      m_qualityLabel(nullptr),
      m_formatChoice(nullptr),
      m_deleteChoice(nullptr),
      m_sizeChoice(nullptr),
      m_outputLabel(nullptr),
      m_sizeLabel(nullptr),
      m_quality(0),
      // Size events arrive while the frame is built: the log must read as
      // absent until it exists.
      m_log(nullptr),
      m_formatCount(0),
      m_folderFileCount(0),
      m_frameWidth(0),
      m_frameHeight(0),
      m_selectionMode(SEL_NONE),
      m_canvas(nullptr)
{
    wxMenu* fileMenu = new wxMenu;
    // The shortcuts are the desktop's usual ones; the menu shows them.
    fileMenu->Append(ID_SelectFile, "&Select file...\tCtrl+O");
    fileMenu->Append(ID_SelectExtension, "&Select extension...\tCtrl+Shift+O");
    fileMenu->Append(ID_Convert, "&Convert selection...\tCtrl+Return");
    fileMenu->Append(ID_Stop, "S&top\tEsc");
    fileMenu->Enable(ID_Stop, false);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_About, "&About...");
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_Exit, "&Exit\tCtrl+Q");

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    SetMenuBar(menuBar);

    m_canvas = new MyCanvas(this);
    // Under GTK the panel's own window would show through the message log
    // that covers it; it has nothing to show, so it stays hidden.
    m_canvas->Hide();

    m_quality = 4;

    m_log = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                           GetClientSize(), wxTE_MULTILINE | wxTE_READONLY);
    SetAccessibleName(m_log, "Message log");
    ShowFocusOutline(m_log);

    CreateStatusBar(4);
    const int widths[] = { 0, 100, -1, -1 };
    SetStatusWidths(4, widths);
    // Menu and tool help would go to field 0, which has no width: GTK is
    // then asked to redraw a rectangle of negative width on every menu.
    SetStatusBarPane(-1);

    m_formatCount = 11;
    const char* const formats[] = { "MPG", "MP4", "MP3", "AVI", "YUV", "MOV",
                                    "MJPEG", "WAV", "GIF", "H264", "FLV" };
    for ( int n = 0; n < m_formatCount; ++n )
        m_formats[n] = formats[n];
    m_deleteChoices[0] = "Don't delete input files";
    m_deleteChoices[1] = "Delete input files";
    m_sizeChoices[0] = "1:1";
    m_sizeChoices[1] = "1/2";
    m_sizeChoices[2] = "1/4";
    m_sizeChoices[3] = "1/8";

    m_selectionMode = SEL_NONE;

    BuildToolBar();

    Centre(wxBOTH);

    // One run without arguments tells whether ffmpeg can be started at all;
    // what it prints and its exit status do not matter.
    m_ffmpeg = LocateFfmpeg();
    if ( !RunTool(m_ffmpeg, wxArrayString()).started )
    {
        for ( const wxString& line : MissingFfmpegHelp() )
            AppendToLog(line);
    }
}

MyFrame::~MyFrame() = default;

void MyFrame::AppendToLog(const wxString& text)
{
    m_log->AppendText(text);
}

void MyFrame::OnExit(wxCommandEvent& WXUNUSED(event))
{
    Close(true);
}

void MyFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    wxMessageBox(AboutMessage(), PROGRAM_TITLE, wxOK | wxICON_INFORMATION);
}

void MyFrame::OnResize(wxSizeEvent& WXUNUSED(event))
{
    const wxSize client = GetClientSize();
    if ( m_log )
    {
        m_log->SetSize(client.x, client.y);
        m_log->Move(0, 0);
    }
    Refresh();
}

void MyFrame::OnStop(wxCommandEvent& WXUNUSED(event))
{
}
