#include "window/main_frame.h"

#include "engine/settings/config_store.h"
#include "engine/process/ffmpeg_lookup.h"
#include "engine/texts/log_texts.h"
#include "engine/ffmpeg/output_formats.h"
#include "engine/plan/run_plan.h"
#include "window/about_text.h"
#include "window/file_drop.h"
#include "window/gtk/about_fit.h"
#include "window/gtk/accessibility.h"
#include "window/gtk/focus_outline.h"
#include "window/gtk/gauge_style.h"
#include "window/gtk/log_hint.h"
#include "window/gtk/sleep_inhibitor.h"
#include "window/gtk/tab_chain.h"
#include "window/gtk/toolbar_rows.h"
#include "window/ids.h"
#include "window/open_dialogs.h"
#include "window/tool_run.h"

#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/toolbar.h>

namespace
{

const int GAUGE_FIELD_WIDTH = 180;

// What a first start shows in the empty log: the three ways to select,
// the one without a tool included, and where the settings are.
// Translated where it is shown.
const char* const FIRST_START_HINT = wxTRANSLATE(
    "Select file converts one clip. Select extension converts every clip of one "
    "type in a folder. Select folder (File menu, Ctrl+Shift+F) converts every clip "
    "of a folder and of the folders below it: a whole camera card. Clips can also "
    "be dropped here.\n\n"
    "The output format, frame size, quality and what becomes of the inputs are "
    "set on the tool bar; then press Convert selection.");

} // namespace

wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_MENU(ID_SelectFile, MyFrame::OnSelectFile)
    EVT_MENU(ID_SelectExtension, MyFrame::OnSelectExtension)
    EVT_MENU(ID_SelectFolder, MyFrame::OnSelectFolder)
    EVT_MENU(ID_Convert, MyFrame::OnConvertSelection)
    EVT_MENU(ID_Stop, MyFrame::OnStop)
    EVT_MENU(ID_Pause, MyFrame::OnPause)
    EVT_MENU(ID_SaveBeside, MyFrame::OnSaveBeside)
    EVT_MENU(ID_SaveInFolder, MyFrame::OnSaveInFolder)
    EVT_MENU(ID_Exit, MyFrame::OnExit)
    EVT_MENU(ID_About, MyFrame::OnAbout)
    EVT_SIZE(MyFrame::OnResize)
    EVT_SLIDER(ID_Quality, MyFrame::OnQualitySlider)
    EVT_CHOICE(ID_OutputFormat, MyFrame::OnSettingChosen)
    EVT_CHOICE(ID_FrameSize, MyFrame::OnSettingChosen)
    EVT_CLOSE(MyFrame::OnClose)
    EVT_TIMER(wxID_ANY, MyFrame::OnProgressTimer)
wxEND_EVENT_TABLE()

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
      m_jobs(UsableProcessors()),
      m_planAsking(false),
      m_planGivenUp(false),
      m_progressGauge(nullptr),
      m_progressTimer(this),
      m_progressShownAt(-1),
      m_paused(false),
      m_programTitle(title),
      m_title(title),
      m_sleep(new SleepInhibitor),
      m_sleepRefusalLogged(false),
      m_quitAfterRun(false),
      m_quitWithoutAsking(false)
{
    // Before any dialog can open; a window made after a quit asks again.
    WatchDialogs();
    DeclineDialogs(false);
    m_planTurn.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PlanRun(); });

    wxMenu* fileMenu = new wxMenu;
    // The shortcuts are the desktop's usual ones; the menu shows them.
    fileMenu->Append(ID_SelectFile, _("&Select file...\tCtrl+O"));
    fileMenu->Append(ID_SelectExtension, _("&Select extension...\tCtrl+Shift+O"));
    fileMenu->Append(ID_SelectFolder, _("Select &folder...\tCtrl+Shift+F"));
    fileMenu->Append(ID_Convert, _("&Convert selection...\tCtrl+Return"));
    fileMenu->Append(ID_Stop, _("S&top\tEsc"));
    fileMenu->Enable(ID_Stop, false);
    fileMenu->Append(ID_Pause, _("&Pause"));
    fileMenu->Enable(ID_Pause, false);
    // Not on the tool bar: one more control would make it too wide for a
    // 1024-pixel screen. The title shows the choice.
    wxMenu* saveMenu = new wxMenu;
    saveMenu->AppendRadioItem(ID_SaveBeside, _("&Beside each clip"));
    saveMenu->AppendRadioItem(ID_SaveInFolder, _("In a f&older..."));
    fileMenu->Append(ID_SaveMenu, _("Save converted c&lips"), saveMenu);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_About, _("&About..."));
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_Exit, _("&Exit\tCtrl+Q"));

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    SetMenuBar(menuBar);

    m_quality = 4;

    m_log = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                           GetClientSize(), wxTE_MULTILINE | wxTE_READONLY);
    m_log->SetDropTarget(new MyFileDrop(this));
    SetAccessibleName(m_log, _("Message log"));
    ShowFocusOutline(m_log);

    CreateStatusBar(4);
    // The gauge's field is wide enough that a step of a few per cent shows.
    const int widths[] = { 0, GAUGE_FIELD_WIDTH, -1, -1 };
    SetStatusWidths(4, widths);
    // A run's progress: the gauge in field 1, the files and the time left
    // in field 3, and after the run what it saved; the disk space in field
    // 2 stays where it is.
    m_progressGauge = new wxGauge(GetStatusBar(), wxID_ANY, 1000);
    MakeGaugeStandOut(m_progressGauge);
    m_progressGauge->Hide();
    // Menu and tool help would go to field 0, which has no width: GTK is
    // then asked to redraw a rectangle of negative width on every menu.
    SetStatusBarPane(-1);

    static_assert(OUTPUT_FORMAT_COUNT <= sizeof m_formats / sizeof m_formats[0],
                  "every output format has its entry");
    m_formatCount = static_cast<int>(OUTPUT_FORMAT_COUNT);
    for ( int n = 0; n < m_formatCount; ++n )
        m_formats[n] = OUTPUT_FORMATS[n].name;
    m_deleteChoices[0] = _("Don't delete input files");
    m_deleteChoices[1] = _("Delete input files");
    m_sizeChoices[0] = "1:1";
    m_sizeChoices[1] = "1/2";
    m_sizeChoices[2] = "1/4";
    m_sizeChoices[3] = "1/8";

    BuildToolBar();
    RestoreSettings();
    KeepTabChain(m_toolBar, m_log);
    // A drop anywhere in the window is a drop on the log.
    m_toolBar->SetDropTarget(new MyFileDrop(this));
    GetStatusBar()->SetDropTarget(new MyFileDrop(this));

    Centre(wxBOTH);

    // One run without arguments tells whether ffmpeg can be started at all;
    // what it prints and its exit status do not matter.
    m_ffmpeg = LocateFfmpeg();
    if ( !RunTool(m_ffmpeg, wxArrayString()).started )
    {
        for ( const wxString& line : MissingFfmpegHelp() )
            AppendToLog(line);
    }
    // The settings were read before there was a log to tell of them.
    AppendToLog(TakeConfigStoreMessages());
    if ( m_log->IsEmpty() )
        ShowHintInEmptyLog(m_log, wxGetTranslation(FIRST_START_HINT));
}

// A run still going is ended with the window: its ffmpeg processes are
// killed and its temporary outputs removed; no input has been touched. The
// sleep lock goes with it.
MyFrame::~MyFrame() = default;

void MyFrame::AppendToLog(const wxString& text)
{
    if ( text.empty() )
        return;
    // The first line of the log, a selection's at the latest, ends the
    // first start.
    DropLogHint(m_log);
    // Lines arrive while a run goes on; what the user has selected to copy
    // stays selected.
    long from = 0, to = 0;
    m_log->GetSelection(&from, &to);
    m_log->AppendText(text);
    if ( from != to )
        m_log->SetSelection(from, to);
}

void MyFrame::OnExit(wxCommandEvent& WXUNUSED(event))
{
    // During a run the close asks first, as the close box does.
    Close(!RunGoingOn());
}

void MyFrame::SetJobs(int jobs)
{
    m_jobs = jobs < 1 ? 1 : jobs;
}

void MyFrame::OnStop(wxCommandEvent& WXUNUSED(event))
{
    StopRun();
}

void MyFrame::OnPause(wxCommandEvent& WXUNUSED(event))
{
    if ( !RunGoingOn() )
        return;
    m_paused = !m_paused;
    // Held, the machine may sleep: nothing is lost. A run still being
    // planned is made paused.
    if ( m_paused )
    {
        if ( m_run )
            m_run->Pause();
        m_runClock.Pause();
        m_sleep->Release();
    }
    else
    {
        m_runClock.Resume();
        if ( m_run )
            m_run->Resume();
        HoldSleep();
    }
    ShowPaused(m_paused);
    ShowProgress();
}

void MyFrame::OnClose(wxCloseEvent& event)
{
    if ( !RunGoingOn() || !event.CanVeto() )
    {
        event.Skip();
        return;
    }
    event.Veto();
    if ( m_quitAfterRun )
        return;
    if ( !m_quitWithoutAsking )
    {
        wxMessageDialog question(this,
            _("A conversion run is going on. Stop it and quit?\n\n"
              "Files being converted are left as they were; nothing of them is written."),
            _("Quit Reelpress"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        // A signal while it is open answers it: the quit is under way then.
        const int answer = question.ShowModal();
        if ( m_quitWithoutAsking || answer != wxID_YES )
            return;
        // The run may have ended while the question was open.
        if ( !RunGoingOn() )
        {
            DestroyAfterDialogs();
            return;
        }
    }
    m_quitAfterRun = true;
    QuitRun();
}

// The run is told to stop, and the window goes at its end; a run that only
// writes its summary any more is dropped with the window at once.
void MyFrame::QuitRun()
{
    if ( m_run && m_run->Ending() )
        EndRun();
    else
        StopRun();
}

void MyFrame::QuitOnSignal()
{
    m_quitWithoutAsking = true;
    // Nothing waits for an answer any more, and no new question opens.
    DeclineDialogs(true);
    EndOpenDialogs();
    if ( RunGoingOn() )
    {
        // At once, so that a question answered No just now does not let
        // the run start anything more; the window goes at the run's end.
        m_quitAfterRun = true;
        QuitRun();
        return;
    }
    DestroyAfterDialogs();
}

void MyFrame::DestroyAfterDialogs()
{
    // Under a dialog's loop, with its caller and its timers on the stack,
    // the window would be deleted at that loop's next idle time.
    wxWeakRef<MyFrame> self(this);
    AfterOpenDialogs([self] {
        if ( self )
            self->Close(true);
    });
}

void MyFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    // Under GTK the desktop's own About dialog, which does not hold up the
    // window: a run goes on while it is open, and a second About brings the
    // same dialog back to the front.
    wxAboutBox(AboutInfo(), this);
    FitAboutDialog(this);
}

void MyFrame::OnResize(wxSizeEvent& WXUNUSED(event))
{
    if ( m_progressGauge && m_progressGauge->IsShown() )
        ShowProgress();
    // The bar's rows first: how many there are decides the log's height.
    if ( m_toolBar )
        FlowToolBarRows(m_toolBar, GetClientSize().x);
    const wxSize client = GetClientSize();
    if ( m_log )
    {
        m_log->SetSize(client.x, client.y);
        m_log->Move(0, 0);
    }
    Refresh();
}
