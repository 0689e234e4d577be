#include "window/main_frame.h"

#include "engine/texts/log_texts.h"
#include "engine/disk/output_folder.h"
#include "engine/ffmpeg/output_formats.h"
#include "engine/plan/run_plan.h"

#include "window/call_soon.h"
#include "window/ids.h"
#include "engine/texts/progress_text.h"
#include "window/disk_space_field.h"
#include "window/gtk/desktop_notification.h"
#include "window/gtk/sleep_inhibitor.h"

#include <wx/choice.h>
#include <wx/cursor.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richmsgdlg.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

void MyFrame::OnConvertSelection(wxCommandEvent& WXUNUSED(event))
{
    if ( RunGoingOn() )
        return;

    if ( m_selection.Mode() == SEL_NONE )
    {
        AppendToLog(MAKE_A_SELECTION);
        return;
    }
    std::vector<wxString> inputs = m_selection.Inputs();
    // A single file that a run deleted is not there to convert again.
    if ( m_selection.Mode() == SEL_SINGLE_FILE && inputs.empty() )
        return;
    StartRun(std::move(inputs), m_selection.EndsWithCounts(), true);
}

void MyFrame::StartRun(std::vector<wxString> inputs, bool countLine, bool mayDelete)
{
    // The run takes the settings as they are now; they cannot change
    // until it is over.
    RunSettings settings;
    settings.ffmpeg = m_ffmpeg;
    settings.format = m_formats[m_formatChoice->GetSelection()];
    settings.sizeChoice = m_sizeChoice->GetSelection();
    settings.quality = m_quality;
    settings.deleteInputs = mayDelete && m_deleteChoice->GetSelection() != 0;
    settings.jobs = std::max(1, std::min<int>(m_jobs, static_cast<int>(inputs.size())));
    settings.countLine = countLine;
    settings.outputFolder = m_outputFolder;
    // A folder's tree is rebuilt under the chosen folder; the files of an
    // extension or a list go into it as they are.
    if ( m_selection.Mode() == SEL_FOLDER_TREE )
        settings.treeRoot = m_selection.Tree().top;
    // What the user named by name is converted even if it is an output.
    settings.leaveOutMarked = m_selection.Mode() == SEL_FOLDER_TREE ||
                              m_selection.Mode() == SEL_EXTENSION_IN_FOLDER;
    if ( !m_outputFolder.empty() )
    {
        const wxString problem = OutputFolderProblem(m_outputFolder, settings.treeRoot);
        if ( !problem.empty() )
        {
            AppendToLog(problem);
            return;
        }
    }

    // Sound alone keeps nothing of the picture, and pictures alone nothing
    // of the sound: deleting the clips then loses that for good, which is
    // asked about once. Only this Yes lets the run delete such clips.
    const OutputFormat* format = FindOutputFormat(settings.format);
    if ( settings.deleteInputs && format && (format->soundOnly || format->PictureOnly()) )
    {
        const wxString text = format->soundOnly
            ? _("%s keeps only the sound: the video of each clip will be deleted. "
                "Convert and delete?")
            : _("%s keeps only the picture: the sound of each clip will be deleted. "
                "Convert and delete?");
        wxMessageDialog question(this, wxString::Format(text, settings.format),
                                 _("Convert and delete"),
                                 wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        question.SetEscapeId(wxID_NO);
        if ( m_quitWithoutAsking || question.ShowModal() != wxID_YES )
            return;
        settings.streamsMayGo = true;
    }

    m_plan.reset(new RunPlan(settings, std::move(inputs)));
    m_planGivenUp = false;
    EnableForRun(true);
    m_sleepRefusalLogged = false;
    HoldSleep();
    m_runClock.Start();
    ShowRunDiskSpace();
    m_timeLeft = TimeLeft();
    m_progressShownAt = -1;
    ShowProgress();
    m_progressTimer.Start(1000);
    PlanRun();
}

// Every question comes before the first conversion, asked from here, in
// the event loop, never from inside the engine.
void MyFrame::PlanRun()
{
    while ( m_plan && !m_planGivenUp )
    {
        const PlanStep step = m_plan->NextQuestion();
        if ( step == PlanStep::Complete )
            break;
        // Many files: the event loop has its turn now and then.
        if ( step == PlanStep::TurnOver )
        {
            m_planTurn.StartOnce(1);
            return;
        }
        const PlanQuestion question = m_plan->Question();
        bool forTheRest = false;
        m_planAsking = true;
        const bool yes = AskRename(question.taken.GetFullPath(), question.numbered.GetFullPath(),
                                   question.laterFiles, &forTheRest);
        m_planAsking = false;
        // Stopped while the question was open: the answer counts for nothing.
        if ( m_planGivenUp )
            break;
        m_plan->Answer(yes, forTheRest);
    }
    MakeRun();
}

void MyFrame::MakeRun()
{
    if ( !m_plan )
        return;
    m_planTurn.Stop();
    m_run.reset(new ConversionRun(*this, std::move(*m_plan)));
    m_plan.reset();
    if ( m_paused )
        m_run->Pause();
    m_run->Start();
}

void MyFrame::StopRun()
{
    if ( m_run )
    {
        m_run->Stop();
        return;
    }
    if ( !m_plan )
        return;
    // A plan given up makes a run that starts nothing and ends at once as
    // stopped; with a question open, once it is answered.
    m_planGivenUp = true;
    if ( !m_planAsking )
        MakeRun();
}

void MyFrame::HoldSleep()
{
    m_sleep->Hold([this] {
        if ( RunGoingOn() && !m_sleepRefusalLogged )
        {
            m_sleepRefusalLogged = true;
            AppendToLog(SLEEP_NOT_HELD);
        }
    });
}

void MyFrame::EnableForRun(bool running)
{
    // Whatever would change the run waits for its end; the log, the
    // window and About stay usable.
    for ( int id : { int(ID_SelectFile), int(ID_SelectExtension), int(ID_SelectFolder),
                     int(ID_Convert) } )
    {
        GetMenuBar()->Enable(id, !running);
        m_toolBar->EnableTool(id, !running);
    }
    for ( int id : { int(ID_SaveBeside), int(ID_SaveInFolder) } )
        GetMenuBar()->Enable(id, !running);
    for ( int id : { int(ID_Stop), int(ID_Pause) } )
    {
        GetMenuBar()->Enable(id, running);
        m_toolBar->EnableTool(id, running);
    }
    for ( wxWindow* setting : std::initializer_list<wxWindow*>{
              m_formatChoice, m_sizeChoice, m_deleteChoice, m_qualitySlider } )
        setting->Enable(!running);
    // Busy, but the window still answers.
    SetCursor(running ? wxCursor(wxCURSOR_ARROWWAIT) : wxCursor(wxCURSOR_ARROW));
}

void MyFrame::ShowProgress()
{
    wxStatusBar* bar = GetStatusBar();
    if ( !RunGoingOn() || !bar )
        return;
    wxRect field;
    if ( bar->GetFieldRect(1, field) )
    {
        field.Deflate(2);
        m_progressGauge->SetSize(field);
    }
    m_progressShownAt = m_runClock.Time();
    // Held, the run stands still, and so do the time left and the gauge.
    // While the run is planned, nothing of it is done.
    if ( !m_paused )
    {
        m_timeLeft.Update(m_progressShownAt / 1000.0, m_run ? m_run->WorkDone() : 0,
                          m_run ? m_run->WorkTotal() : 0, m_run ? m_run->SecondsAhead() : -1);
    }
    const int permille = m_timeLeft.Permille();
    m_progressGauge->SetValue(permille);
    // Seen in the task bar too, with the window behind another one.
    wxString title = ProgressTitle(permille, m_title);
    wxString status = m_run ? RunStatusText(m_run->FilesDone(), m_run->FilesTotal(),
                                            m_timeLeft.SecondsLeft(), m_run->UnderWay())
                            : RunStatusText(0, m_plan->Files().size(), m_timeLeft.SecondsLeft(),
                                            {});
    if ( m_paused )
    {
        title = PausedText(title);
        status = PausedText(status);
    }
    if ( GetTitle() != title )
        SetTitle(title);
    m_progressGauge->Show();
    SetStatusText(status, 3);
}

void MyFrame::OnProgressTimer(wxTimerEvent& WXUNUSED(event))
{
    ShowProgress();
}

void MyFrame::RunLog(const wxString& text)
{
    AppendToLog(text);
}

bool MyFrame::AskRename(const wxString& outputPath, const wxString& numberedPath,
                        bool laterFiles, bool* forTheRest)
{
    wxRichMessageDialog question(this,
        wxString::Format(_("File %s exists. Rename? (no abort conversion)"), outputPath),
        _("File exists"), wxYES_NO);
    // "no abort conversion" leaves open what is aborted: this file only.
    question.SetExtendedMessage(
        wxString::Format(_("Yes saves it as %s. No leaves this file unconverted."),
                         wxFileName(numberedPath).GetFullName()));
    if ( laterFiles )
        question.ShowCheckBox(_("Do the same for the rest of this run"));
    // Escape, like the close box, declines: nothing is written then.
    question.SetEscapeId(wxID_NO);
    // The time the answer takes is no time spent converting.
    m_runClock.Pause();
    const int answer = m_quitWithoutAsking ? wxID_NO : question.ShowModal();
    m_runClock.Resume();
    *forTheRest = laterFiles && question.IsCheckBoxChecked();
    return answer != wxID_NO;
}

void MyFrame::RunQuestion(size_t WXUNUSED(index), const wxString& outputPath,
                          const wxString& numberedPath, bool laterFiles)
{
    // The run is on the stack: the question comes from the event loop, and
    // the run holds the file until it is answered.
    CallAfter([this, outputPath, numberedPath, laterFiles] {
        if ( !m_run || !m_run->Asking() )
            return;
        bool forTheRest = false;
        const bool yes = AskRename(outputPath, numberedPath, laterFiles, &forTheRest);
        // A signal answered it, or the run was stopped meanwhile.
        if ( m_run )
            m_run->Answer(yes, forTheRest);
    });
}

void MyFrame::RunConverted(const wxString& input)
{
    if ( !m_outputFolder.empty() )
        ShowRunDiskSpace();
    // A card's tree may reach into other volumes; the field keeps to the
    // chosen folder's, as the log said when it was selected.
    else if ( m_selection.Mode() == SEL_FOLDER_TREE )
        ShowFolderDiskSpace(m_selection.Tree().top, this);
    else
        ShowDiskSpace(input, this);
}

void MyFrame::RunDeleted(const wxString& input)
{
    // Nothing can change the selection while a run goes on.
    m_selection.Forget(input);
}

void MyFrame::RunProgress()
{
    // A fifth of a second apart at most; the progress timer shows the rest.
    if ( m_progressShownAt < 0 || m_runClock.Time() - m_progressShownAt >= 200 )
        ShowProgress();
}

std::vector<int> MyFrame::RunChildIds() const
{
    return m_run ? m_run->ChildIds() : std::vector<int>();
}

void MyFrame::RunDiskFull(const wxString& outputPath)
{
    // The run is on the stack: the question comes from the event loop.
    CallAfter([this, outputPath] { AskDiskFull(outputPath); });
}

void MyFrame::AskDiskFull(const wxString& outputPath)
{
    if ( !m_run || !m_run->WaitingForSpace() )
        return;
    if ( m_quitWithoutAsking )
    {
        m_run->Stop();
        return;
    }
    wxMessageDialog question(this,
        _("The disk that holds the outputs is full. Free some space, then Continue, "
          "or Stop the run."),
        _("Disk full"), wxYES_NO | wxICON_WARNING);
    question.SetYesNoLabels(_("&Continue"), _("&Stop"));
    // Escape, like the close box, stops: nothing more is written then.
    question.SetEscapeId(wxID_NO);
    // The free space shows as the user makes room.
    ShowDiskSpace(outputPath, this);
    // The dialog's own: it stops when the answer comes, a quit's too,
    // which comes before the window goes.
    wxTimer refresh(&question);
    question.Bind(wxEVT_TIMER, [this, outputPath](wxTimerEvent&) { ShowDiskSpace(outputPath, this); });
    refresh.Start(1000);
    m_runClock.Pause();
    const int answer = question.ShowModal();
    m_runClock.Resume();
    refresh.Stop();
    ShowDiskSpace(outputPath, this);
    // A signal answered it, or the run ended meanwhile.
    if ( !m_run )
        return;
    if ( answer == wxID_YES && !m_quitWithoutAsking )
        m_run->ContinueAfterDiskFull();
    else
        m_run->Stop();
}

void MyFrame::RunEnded()
{
    // The run is still on the stack: it goes once the event loop has it back.
    wxWeakRef<MyFrame> self(this);
    CallSoon([self] {
        if ( self )
            self->EndRun();
    });
}

void MyFrame::EndRun()
{
    if ( !m_run )
        return;
    // Where the progress was, what the run saved, until the next selection.
    const wxString saved = m_run->FilesTotal() > 0
                               ? DiskStatusText(m_run->Summary(false))
                               : wxString();
    const int converted = m_run->Converted();
    const int failed = m_run->Failed();
    m_run.reset();
    m_sleep->Release();
    SetTitle(m_title);
    // A run that ends behind another window is told of once, on the
    // desktop; a window being closed has nobody left to tell.
    if ( !IsActive() && !m_quitAfterRun )
        NotifyDesktop(RunEndNotificationText(converted, failed), wxEmptyString);
    m_progressTimer.Stop();
    if ( m_paused )
    {
        m_paused = false;
        m_runClock.Resume();
        ShowPaused(false);
    }
    m_progressGauge->Hide();
    SetStatusText(saved, 3);
    if ( !m_outputFolder.empty() )
        ShowSelectionDiskSpace();
    EnableForRun(false);
    if ( m_quitAfterRun )
        DestroyAfterDialogs();
}
