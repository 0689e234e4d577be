#ifndef REELPRESS_WINDOW_MAIN_FRAME_H
#define REELPRESS_WINDOW_MAIN_FRAME_H

#include "engine/run/conversion_run.h"
#include "engine/plan/selection.h"
#include "engine/run/time_left.h"

#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class RunPlan;
class SleepInhibitor;
class wxChoice;
class wxGauge;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

class MyFrame : public wxFrame, private RunHost
{
public:
    MyFrame(const wxString& title, const wxSize& size);
    ~MyFrame() override;

    // The one way every part of the program reports to the user.
    void AppendToLog(const wxString& text);

    // How many conversions a run keeps going side by side.
    void SetJobs(int jobs);
    int Jobs() const { return m_jobs; }

    // From the plan's first question to the run's end.
    bool RunGoingOn() const { return m_run != nullptr || m_plan != nullptr; }
    // The time left and how far the run is, as the status bar shows them.
    const TimeLeft& RunTimeLeft() const { return m_timeLeft; }

    // What the tests and the benchmark look at; the controls they find by id.
    wxTextCtrl* Log() const { return m_log; }
    wxGauge* ProgressGauge() const { return m_progressGauge; }
    const Selection& CurrentSelection() const { return m_selection; }
    const wxString& Ffmpeg() const { return m_ffmpeg; }
    int Quality() const { return m_quality; }
    // The process ids of the run's ffmpeg processes now; none without a run.
    std::vector<int> RunChildIds() const;

    // Selects the files named on the command line or dropped on the log:
    // one as "Select file" does, several as a list converted in that order.
    // A folder alone is selected as "Select folder" selects it; folders
    // named with other names add their clips to the list where they stand.
    void SelectFiles(const std::vector<wxString>& names);

    // A signal asks the program to end: every open dialog is answered No
    // or Cancel, a run is stopped without a question, then the window
    // closes, once no dialog's loop is left on the stack.
    void QuitOnSignal();

private:
    void BuildToolBar();
    // The format, size and quality as the last start left them, and the
    // store told of each change.
    void RestoreSettings();
    void KeepSettingsNow();
    // The status bar after a new selection: the disk space of its volume.
    void ShowSelectionStatus(const wxString& path);

    // "Save converted clips": the menu's choice and the title follow
    // m_outputFolder.
    void ShowOutputFolder();
    // The disk space field during a run: the disk of the outputs' folder
    // when there is one, else the selection's.
    void ShowRunDiskSpace();
    // The selection's disk space, as after it was made.
    void ShowSelectionDiskSpace();

    // What "Select folder" does with the chosen folder.
    void SelectTree(const wxString& folder);

    // A folder run ends with the counts; mayDelete: the delete setting
    // applies.
    void StartRun(std::vector<wxString> inputs, bool countLine, bool mayDelete);
    // The run's plan goes on in turns, its questions asked as they come,
    // and the run is made from it once it is complete or given up.
    void PlanRun();
    void MakeRun();
    // Stop, a quit or the close box: the run, or the plan that is made.
    void StopRun();
    // "File ... exists. Rename?": true for yes; *forTheRest when the answer
    // is to hold for the rest of the run.
    bool AskRename(const wxString& outputPath, const wxString& numberedPath, bool laterFiles,
                   bool* forTheRest);
    void EnableForRun(bool running);
    // The Pause item and tool read Continue while the run is held.
    void ShowPaused(bool paused);
    void ShowProgress();
    void EndRun();
    void QuitRun();
    // The window goes once no dialog is open any more.
    void DestroyAfterDialogs();

    void RunLog(const wxString& text) override;
    void RunQuestion(size_t index, const wxString& outputPath, const wxString& numberedPath,
                     bool laterFiles) override;
    void RunConverted(const wxString& input) override;
    void RunDeleted(const wxString& input) override;
    void RunProgress() override;
    void RunDiskFull(const wxString& outputPath) override;
    void RunEnded() override;
    // Asks whether to go on once space is made, or to stop the run.
    void AskDiskFull(const wxString& outputPath);
    // Keeps the machine awake while the run converts.
    void HoldSleep();

    void OnSelectFile(wxCommandEvent& event);
    void OnSelectExtension(wxCommandEvent& event);
    void OnSelectFolder(wxCommandEvent& event);
    void OnConvertSelection(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnProgressTimer(wxTimerEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnQualitySlider(wxCommandEvent& event);
    void OnSettingChosen(wxCommandEvent& event);
    void OnSaveBeside(wxCommandEvent& event);
    void OnSaveInFolder(wxCommandEvent& event);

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
    wxString m_formats[12];
    wxString m_deleteChoices[2];
    wxString m_sizeChoices[4];
    Selection m_selection;
    // The ffmpeg that the start-up check found; every later run uses it too.
    wxString m_ffmpeg;

    int m_jobs;
    // Before the run, its plan, while its questions are asked.
    std::unique_ptr<RunPlan> m_plan;
    wxTimer m_planTurn;
    bool m_planAsking;
    bool m_planGivenUp;
    std::unique_ptr<ConversionRun> m_run;
    wxGauge* m_progressGauge;
    wxTimer m_progressTimer;
    // The time the run has spent converting: held while it waits for an
    // answer or is paused, since the time left is scaled from it.
    wxStopWatch m_runClock;
    TimeLeft m_timeLeft;
    // When the run's progress was last shown (of m_runClock's time, or -1):
    // ffmpeg reports several times a second in each conversion, and a run
    // that fails file after file finishes thousands a second.
    long m_progressShownAt;
    bool m_paused;
    // The program's own title, and the one shown: with the folder the
    // converted clips go to, and a run's progress in front of it.
    wxString m_programTitle;
    wxString m_title;
    // Where converted clips are saved; empty: beside each clip.
    wxString m_outputFolder;
    std::unique_ptr<SleepInhibitor> m_sleep;
    bool m_sleepRefusalLogged;
    bool m_quitAfterRun;
    bool m_quitWithoutAsking;

    wxDECLARE_EVENT_TABLE();
};

#endif
