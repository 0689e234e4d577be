// Drives the real main window the way a user does, and times it.
//
//   bench_driver run CHOSEN FFMPEG [JOBS [FORMAT [delete]]]
//       Builds the frame as the program's start does, answers the extension
//       selection's file dialog with CHOSEN, then sends "Convert selection"
//       and times the whole run, until the window is ready for the next
//       one. FFMPEG is the ffmpeg the frame must have found; the run must
//       end with every file converted. JOBS is what --jobs would set (0 or
//       none: the program's own default), FORMAT the output format (MPG);
//       "delete" chooses "Delete input files".
//       The peak resident size of the program during the run is measured
//       from the idle window on (its resident size then is idle_kb), and
//       the processor time (user and system) of the run: the program's own
//       and that of the ffmpegs it started and waited for.
//       Prints: files=N select_s=S convert_s=S jobs=N idle_kb=K peak_kb=K
//               own_cpu_s=S ffmpeg_cpu_s=S
//
//       BENCH_SIZE, when set, is the frame size's position in its choice
//       (0 "1:1", 1 "1/2", ...).
//
//       Also: longest_gap_s=S, the longest the window went without
//       answering (between two turns of its event loop) during the run.
//       The driver looks at the window every 2 ms, BENCH_LOOK_MS when set:
//       each look is a turn of the window's event loop (idle events, the
//       tool bar's update), some 4% of a processor at 2 ms, which a run
//       that keeps every processor busy pays for. The run's end is seen
//       at the first idle turn after it, whatever the period.
//
//   bench_driver estimate CHOSEN FFMPEG [JOBS [FORMAT]]
//       The same run, watching the time left in the status bar and the
//       percentage in the title: what the time left said when the run was
//       25%, 50% and 75% done, against what it then took, and whether the
//       percentage ever fell or the time left grew.
//       Prints: the run's figures, then left25_s=S real25_s=S left50_s=S
//               real50_s=S left75_s=S real75_s=S fell=N grew=N first_s=S
//
//   bench_driver treerun FOLDER FFMPEG [JOBS]
//       "Select folder" on FOLDER, then "Convert selection", whatever
//       becomes of the files: the time to select, the time from Convert to
//       the end and the longest the window went without answering.
//       Prints: files=N select_s=S convert_s=S longest_gap_s=S gap_ended_s=S
//               converted=N failed=N peak_kb=K
//
//   bench_driver check FOLDER FORMAT
//       Times the check of an output before its clip is deleted (read back
//       with FFmpeg's libraries) over every clip of FOLDER and its output
//       beside it, the clip's name with FORMAT for extension, as a run
//       makes them: each output checked once, after one that is not
//       counted. The clips' own facts are read first, as the run has them
//       before it converts. No window is shown.
//       Prints: clips=N check_s=S cpu_s=S doubts=N
//
//   bench_driver select CHOSEN
//   bench_driver dialog CHOSEN
//       Times the extension selection of CHOSEN's folder ("select"), or the
//       file dialog alone as the selection opens it ("dialog"), and the peak
//       memory that it adds to the idle window. The time the GTK file
//       chooser takes to load the folder before it can take the answer (a
//       user looks at the dialog meanwhile) is reported apart.
//       Prints: files=N seconds=S dialog_wait_s=S idle_rss_kb=K
//               peak_above_idle_kb=K kept_kb=K
//
//   bench_driver tree FOLDER
//   bench_driver folderdialog FOLDER
//       The same for "Select folder" on FOLDER and its sub-folders ("tree"),
//       or the folder dialog alone as the selection opens it
//       ("folderdialog"); the dialog is answered with FOLDER as a user's
//       choice is. files is the number of clips selected.
//       Prints: files=N seconds=S dialog_wait_s=S idle_rss_kb=K
//               peak_above_idle_kb=K kept_kb=K
//
//   bench_driver facts FILE [CALLS]
//       Times ReadClipFacts, what a run reads of every clip before it
//       converts it, on FILE: CALLS calls (300) one after the other, after
//       one that is not counted (the file in the cache, the libraries
//       loaded). No window is shown.
//       Prints: calls=N seconds_per_call=S cpu_per_call=S width=N height=N
//               frame_rate=F duration=S
//
//   bench_driver check FOLDER FORMAT
//       Times the read-back of every output of FORMAT in FOLDER beside its
//       clip, as before a deletion (OutputDoubt), each once after one that
//       is not counted; then the whole decode alone (DecodeWhole), which
//       is most of it.
//       Prints: clips=N check_s=S cpu_s=S doubts=N decode_s=S decode_cpu_s=S
//   bench_driver fingerprint FOLDER
//       Times the fingerprint of every file in FOLDER (what a run takes of
//       each clip before it converts it), once with the file's pages in the
//       cache and once after they were dropped from it (as of a card just
//       put in), after one that is not counted. No window is shown.
//       Prints: clips=N warm_per_clip_s=S cold_per_clip_s=S
//               facts_per_clip_s=S mb_per_clip=M
#include "window/about_text.h"
#include "window/main_frame.h"
#include "window/ids.h"
// A tree from before the engine's folders (a --baseline one) has its
// files side by side in engine/, and not all of them.
#if __has_include("engine/plan/run_plan.h")
#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/output_check.h"
#include "engine/ffmpeg/output_decode.h"
#include "engine/disk/clip_fingerprint.h"
#include "engine/plan/start_folder.h"
#define HAVE_FINGERPRINT 1
#define HAVE_DECODE 1
#define HAVE_ESTIMATE_TIME 1
#define HAVE_FOLDER_SELECTION 1
#else
#include "engine/clip_facts.h"
#include "engine/output_check.h"
#if __has_include("engine/output_decode.h")
#include "engine/output_decode.h"
#define HAVE_DECODE 1
#else
#define HAVE_DECODE 0
#endif
#if __has_include("engine/clip_fingerprint.h")
#include "engine/clip_fingerprint.h"
#define HAVE_FINGERPRINT 1
#else
#define HAVE_FINGERPRINT 0
#endif
#include "engine/start_folder.h"

// The time left tells when it was worked out since the estimate's paces
// came (conversion_paces.h); a baseline tree from before reads as at the look.
#if __has_include("engine/conversion_paces.h")
#define HAVE_ESTIMATE_TIME 1
#else
#define HAVE_ESTIMATE_TIME 0
#endif
// A tree from before "Select folder" (measured with --baseline) has no
// folder selection: the driver refuses "tree" then, and builds all the same.
#if __has_include("engine/clip_tree.h")
#define HAVE_FOLDER_SELECTION 1
#else
#define HAVE_FOLDER_SELECTION 0
#endif
#endif

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <wx/choice.h>
#include <wx/evtloop.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The frame's output format, chosen as a user chooses it.
bool ChooseFormat(MyFrame& frame, const wxString& format)
{
    wxChoice* choice = dynamic_cast<wxChoice*>(frame.FindWindow(ID_OutputFormat));
    const int n = choice ? choice->FindString(format, true) : wxNOT_FOUND;
    if ( n == wxNOT_FOUND )
        return false;
    choice->SetSelection(n);
    return true;
}

namespace
{

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// User and system time of this process (RUSAGE_SELF) or of the children it
// has waited for (RUSAGE_CHILDREN), in seconds.
double CpuSeconds(int who)
{
    struct rusage usage;
    if ( getrusage(who, &usage) != 0 )
        return 0;
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A value of /proc/self/status in kB, or -1.
long StatusKB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for ( std::string line; std::getline(status, line); )
    {
        if ( line.compare(0, key.size() + 1, key + ":") == 0 )
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// Brings the peak resident size down to the current one, so that the next
// reading of VmHWM is the peak of what happened since.
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// A dialog nobody expected would wait for a click for ever: it is declined
// at once and the run fails.
class NoDialogHook : public wxModalDialogHook
{
public:
    NoDialogHook() { Register(); }
    bool failed = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        fprintf(stderr, "bench_driver: unexpected dialog \"%s\"\n",
                static_cast<const char*>(dialog->GetTitle().utf8_str()));
        failed = true;
        return wxID_NO;
    }
    void Exit(wxDialog*) override {}
};

// Answers the file dialog with one path, as a user's click on that file
// does. The GTK file chooser takes a path only once it has loaded the file's
// folder, which it does in the background; a user waits for that while
// looking at the dialog, so that time is the dialog's, kept apart from the
// handler's.
class ExpectChosen : public wxExpectModal<wxFileDialog>
{
public:
    explicit ExpectChosen(const wxString& path)
        : wxExpectModal<wxFileDialog>(path), m_path(path) {}

    mutable double seconds = 0;
    mutable bool answered = false;

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        const Clock::time_point start = Clock::now();
        const int answer = wxExpectModal<wxFileDialog>::OnInvoked(dialog);
        while ( dialog->GetPath() != m_path && SecondsSince(start) < 60 )
        {
            if ( !wxTheApp->Yield(true) )
                wxMilliSleep(1);
        }
        answered = dialog->GetPath() == m_path;
        seconds = SecondsSince(start);
        return answer;
    }

private:
    wxString m_path;
};

// Answers the folder dialog with one folder, as a user's choice of it does:
// the toolkit keeps the accepted folder where GetPath finds it.
class ExpectFolderChosen : public wxExpectModalBase<wxDirDialog, ExpectFolderChosen>
{
public:
    explicit ExpectFolderChosen(const wxString& path) : m_path(path) {}

    mutable double seconds = 0;

protected:
    int OnInvoked(wxDirDialog* dialog) const override
    {
        const Clock::time_point start = Clock::now();
        dialog->SetPath(m_path);
        dialog->wxDirDialogBase::SetPath(m_path);
        seconds = SecondsSince(start);
        return wxID_OK;
    }

private:
    wxString m_path;
};

struct Selection
{
    double seconds;         // the whole handler, the dialog included
    double dialogSeconds;   // of which the dialog was up
};

class BenchApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override { return m_status; }
    int OnRun() override
    {
        // The clip facts, the check and the fingerprints are timed in
        // OnInit already, with no window.
        if ( m_mode != "facts" && m_mode != "check" && m_mode != "fingerprint" )
            wxApp::OnRun();
        return m_status;
    }

private:
    void Step();
    void Fail(const wxString& why)
    {
        fprintf(stderr, "bench_driver: %s\n", static_cast<const char*>(why.utf8_str()));
        m_status = 1;
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }
    Selection SelectExtension()
    {
        ExpectChosen answer(m_chosen);
        const Clock::time_point start = Clock::now();
        wxTEST_DIALOG(Command(ID_SelectExtension), answer);
        const Selection done = { SecondsSince(start), answer.seconds };
        if ( !answer.answered )
            Fail("the file dialog did not take " + m_chosen);
        return done;
    }
    // The file dialog alone, opened as the handler opens it.
    Selection AskForFile()
    {
        ExpectChosen answer(m_chosen);
        const Clock::time_point start = Clock::now();
        wxString path;
        wxTEST_DIALOG(path = wxFileSelector(
                          "Select one of the files with the extension you want to convert",
                          wxEmptyString, wxEmptyString, "*.*",
                          "MOV files (*.mov)|*.mov|AVI files (*avi)|*.avi|"
                          "MPEG files (*mpg)|*.mpg|All files (*.*)|*.*",
                          0, nullptr, wxDefaultCoord, wxDefaultCoord),
                      answer);
        if ( path != m_chosen )
            Fail("the file dialog alone did not take " + m_chosen);
        return Selection{ SecondsSince(start), answer.seconds };
    }
    Selection SelectFolder()
    {
#if HAVE_FOLDER_SELECTION
        ExpectFolderChosen answer(m_chosen);
        const Clock::time_point start = Clock::now();
        wxTEST_DIALOG(Command(ID_SelectFolder), answer);
        if ( m_frame->CurrentSelection().Tree().top != m_chosen )
            Fail("the folder dialog did not take " + m_chosen);
        return Selection{ SecondsSince(start), answer.seconds };
#else
        Fail("this tree has no folder selection");
        return Selection{ 0, 0 };
#endif
    }
    // The folder dialog alone, opened as the handler opens it.
    Selection AskForFolder()
    {
        ExpectFolderChosen answer(m_chosen);
        const Clock::time_point start = Clock::now();
        wxString path;
        auto ask = [&] {
            wxDirDialog dialog(m_frame, "Select a folder to convert with all its sub-folders",
                               DialogStartFolder(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
            if ( dialog.ShowModal() == wxID_OK )
                path = dialog.GetPath();
        };
        wxTEST_DIALOG(ask(), answer);
        if ( path != m_chosen )
            Fail("the folder dialog alone did not take " + m_chosen);
        return Selection{ SecondsSince(start), answer.seconds };
    }
    // Clips the selection holds.
    int Selected() const
    {
#if HAVE_FOLDER_SELECTION
        if ( m_mode == "tree" || m_mode == "treerun" )
            return static_cast<int>(m_frame->CurrentSelection().Tree().clipCount);
#endif
        return static_cast<int>(m_frame->CurrentSelection().FolderFiles().size());
    }
    void Run();
    void Select();
    // Sends Convert and runs the event loop until the run is over; the
    // seconds it took, and the longest gap between two turns of the loop.
    double Convert(double* longestGap);
    // The end of the run is seen as soon as the loop is idle after it,
    // whatever the period of the looks.
    void OnIdle(wxIdleEvent& event);
    wxGUIEventLoop* m_runLoop = nullptr;
    void Facts(long calls);
    void Check();
    void Fingerprints();

    struct Look
    {
        double seconds;
        double left;
        int permille;
        int titlePercent;
        // When the window worked the figures out, by the run's clock.
        double shownAt;
    };
    std::vector<Look> m_looks;
    // When the longest gap ended, in seconds from Convert.
    double m_gapEnded = 0;
    wxString m_mode;
    wxString m_chosen;
    wxString m_ffmpeg;
    long m_jobs = 0;
    wxString m_format = "MPG";
    bool m_deleteInputs = false;
    MyFrame* m_frame = nullptr;
    wxTimer m_settle;
    int m_status = 0;
};

bool BenchApp::OnInit()
{
    if ( argc < 3 ||
         (argv[1] != "run" && argv[1] != "estimate" && argv[1] != "treerun" &&
          argv[1] != "select" && argv[1] != "dialog" && argv[1] != "check" &&
          argv[1] != "tree" && argv[1] != "folderdialog" && argv[1] != "facts" &&
          argv[1] != "fingerprint") ||
         (argv[1] == "run" && (argc < 4 || argc > 7 || (argc == 7 && argv[6] != "delete"))) ||
         (argv[1] == "estimate" && (argc < 4 || argc > 6)) ||
         (argv[1] == "treerun" && (argc < 4 || argc > 5)) ||
         (argv[1] == "check" && argc != 4) ||
         (argv[1] != "run" && argv[1] != "estimate" && argv[1] != "treerun" &&
          argv[1] != "check" && argc > (argv[1] == "facts" ? 4 : 3)) )
    {
        fprintf(stderr, "usage: bench_driver run CHOSEN FFMPEG [JOBS [FORMAT [delete]]] | "
                        "estimate CHOSEN FFMPEG [JOBS [FORMAT]] | "
                        "treerun FOLDER FFMPEG [JOBS] | "
                        "select CHOSEN | dialog CHOSEN | tree FOLDER | folderdialog FOLDER | "
                        "facts FILE [CALLS] | check FOLDER FORMAT | fingerprint FOLDER\n");
        return false;
    }
    m_mode = argv[1];
    m_chosen = argv[2];
    long calls = 300;
    if ( m_mode == "check" )
    {
        m_format = argv[3];
    }
    else if ( m_mode == "facts" )
    {
        if ( argc > 3 && (!argv[3].ToLong(&calls) || calls < 1) )
        {
            fprintf(stderr, "bench_driver: CALLS is a number, at least 1\n");
            return false;
        }
    }
    else
    {
        if ( argc > 3 )
            m_ffmpeg = argv[3];
        if ( argc > 4 && (!argv[4].ToLong(&m_jobs) || m_jobs < 0) )
        {
            fprintf(stderr, "bench_driver: JOBS is a number, 0 for the default\n");
            return false;
        }
        if ( argc > 5 )
            m_format = argv[5];
        m_deleteInputs = argc > 6;
    }

    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        fprintf(stderr, "bench_driver: assertion %s in %s (%s:%d): %s\n",
                static_cast<const char*>(cond.utf8_str()),
                static_cast<const char*>(func.utf8_str()),
                static_cast<const char*>(file.utf8_str()), line,
                static_cast<const char*>(msg.utf8_str()));
        wxTheApp->ExitMainLoop();
        exit(1);
    });

    if ( m_mode == "facts" )
    {
        Facts(calls);
        return true;
    }
    if ( m_mode == "check" )
    {
        Check();
        return true;
    }
    if ( m_mode == "fingerprint" )
    {
        Fingerprints();
        return true;
    }

    // As the program's own start does it.
    wxInitAllImageHandlers();
    m_frame = new MyFrame(PROGRAM_TITLE, wxSize(830, 300));
    m_frame->Show(true);
    SetTopWindow(m_frame);

    // Let the window come up and settle before the user's first click.
    m_settle.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    m_settle.StartOnce(300);
    return true;
}

void BenchApp::Step()
{
    if ( m_mode == "run" || m_mode == "estimate" || m_mode == "treerun" )
        Run();
    else
        Select();
    fflush(stdout);
    m_frame->Destroy();
}

void BenchApp::Run()
{
    if ( m_frame->Ffmpeg() != m_ffmpeg )
        return Fail("the frame found " + m_frame->Ffmpeg() +
                    ", not " + m_ffmpeg);

    const bool tree = m_mode == "treerun";
    const Selection selection = tree ? SelectFolder() : SelectExtension();
    const int files = static_cast<int>(Selected());
    wxYield();

    if ( m_jobs > 0 )
        m_frame->SetJobs(static_cast<int>(m_jobs));
    if ( !ChooseFormat(*m_frame, m_format) )
        return Fail("no output format " + m_format);
    if ( const char* size = getenv("BENCH_SIZE") )
    {
        wxChoice* choice = dynamic_cast<wxChoice*>(m_frame->FindWindow(ID_FrameSize));
        const int n = atoi(size);
        if ( !choice || n < 0 || n >= static_cast<int>(choice->GetCount()) )
            return Fail(wxString("no frame size ") + size);
        choice->SetSelection(n);
    }
    if ( m_deleteInputs )
    {
        wxChoice* choice = dynamic_cast<wxChoice*>(m_frame->FindWindow(ID_DeleteInput));
        if ( !choice || choice->GetCount() < 2 )
            return Fail("no choice of deleting the inputs");
        choice->SetSelection(1);
    }

    NoDialogHook guard;
    const long idle = StatusKB("VmRSS");
    const bool reset = ResetPeak();
    const long hwmBefore = StatusKB("VmHWM");
    const double ownCpuBefore = CpuSeconds(RUSAGE_SELF);
    const double ffmpegCpuBefore = CpuSeconds(RUSAGE_CHILDREN);
    double longestGap = 0;
    const double convertSeconds = Convert(&longestGap);
    const double ownCpu = CpuSeconds(RUSAGE_SELF) - ownCpuBefore;
    const double ffmpegCpu = CpuSeconds(RUSAGE_CHILDREN) - ffmpegCpuBefore;
    const long peak = reset ? StatusKB("VmHWM") : std::max(StatusKB("VmHWM"), hwmBefore);

    // A run of several files ends with its counts and then its summary
    // (what the outputs take, or what was saved), which holds no counts'
    // line of its own: the last counts' line is this run's.
    const wxString log = m_frame->Log()->GetValue();
    const wxString closing = wxString::Format("%d files processed. 0 errors\n", files);
    const size_t countsAt = log.rfind(closing);
    const bool allConverted =
        countsAt != wxString::npos &&
        log.find(" files processed. ", countsAt + closing.length()) == wxString::npos;
    if ( tree )
    {
        if ( guard.failed || files == 0 )
            return Fail("the run asked something; its log ends:\n" + log.Right(400));
        int converted = -1, failed = -1;
        const size_t counts = log.rfind(" files processed. ");
        if ( counts == wxString::npos ||
             sscanf(log.Mid(log.rfind('\n', counts) + 1).utf8_str(), "%d files processed. %d errors",
                    &converted, &failed) != 2 )
            return Fail("the run did not end with its counts; its log ends:\n" + log.Right(400));
        printf("files=%d select_s=%.6f convert_s=%.6f longest_gap_s=%.6f gap_ended_s=%.6f "
               "converted=%d failed=%d peak_kb=%ld\n",
               files, selection.seconds - selection.dialogSeconds, convertSeconds, longestGap,
               m_gapEnded, converted, failed, peak);
        return;
    }
    if ( guard.failed || files == 0 || !allConverted )
        return Fail("the run did not convert every file; its log ends:\n" + log.Right(400));

    printf("files=%d select_s=%.6f convert_s=%.6f jobs=%d idle_kb=%ld peak_kb=%ld "
           "own_cpu_s=%.6f ffmpeg_cpu_s=%.6f longest_gap_s=%.6f\n",
           files, selection.seconds - selection.dialogSeconds, convertSeconds,
           m_frame->Jobs(), idle, peak, ownCpu, ffmpegCpu, longestGap);
    if ( m_mode != "estimate" )
        return;

    // What the time left said once the run was that far, against the time
    // the run then still took.
    int fell = 0, grew = 0;
    double first = -1;
    for ( size_t i = 0; i < m_looks.size(); ++i )
    {
        const Look& look = m_looks[i];
        if ( look.left >= 0 && first < 0 )
            first = look.seconds;
        if ( i == 0 )
            continue;
        const Look& before = m_looks[i - 1];
        fell += look.permille < before.permille || look.titlePercent < before.titlePercent;
        grew += before.left >= 0 && look.left > before.left + 1e-6;
    }
    for ( int quarter : { 250, 500, 750 } )
    {
        double left = -1, real = -1;
        for ( const Look& look : m_looks )
        {
            // The window works its figures out as ffmpeg reports, every
            // half second, not at each look: the time left holds from then
            // on. The run's clock starts with Convert and stands still
            // only for pauses and questions, which this run has none of.
            if ( look.permille >= quarter )
            {
                left = look.left;
                real = convertSeconds - look.shownAt;
                break;
            }
        }
        printf("left%d_s=%.3f real%d_s=%.3f ", quarter / 10, left, quarter / 10, real);
    }
    printf("fell=%d grew=%d first_s=%.3f\n", fell, grew, first);
}

double BenchApp::Convert(double* longestGap)
{
    const Clock::time_point start = Clock::now();
    Clock::time_point lastTurn = start;
    Clock::time_point lastLook = start;
    *longestGap = 0;
    Command(ID_Convert);
    // The command only starts the run; the window goes on taking events
    // until the run is over and the commands are back. The timer's turns
    // are the window's: a long gap between two is a window that did not
    // answer.
    wxGUIEventLoop loop;
    m_runLoop = &loop;
    Bind(wxEVT_IDLE, &BenchApp::OnIdle, this);
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        const double gap = std::chrono::duration<double>(now - lastTurn).count();
        if ( gap > *longestGap )
        {
            *longestGap = gap;
            m_gapEnded = SecondsSince(start);
        }
        lastTurn = now;
        if ( !m_frame->RunGoingOn() )
        {
            loop.ScheduleExit();
            return;
        }
        if ( m_mode == "estimate" && now - lastLook >= std::chrono::milliseconds(50) )
        {
            lastLook = now;
            long percent = 0;
            m_frame->GetTitle().BeforeFirst('%').ToLong(&percent);
            const TimeLeft& estimate = m_frame->RunTimeLeft();
            const double seconds = SecondsSince(start);
#if HAVE_ESTIMATE_TIME
            const double shownAt = estimate.LookedAt();
#else
            const double shownAt = seconds;
#endif
            m_looks.push_back({ seconds, estimate.SecondsLeft(), estimate.Permille(),
                                static_cast<int>(percent), shownAt });
        }
    });
    const char* period = getenv("BENCH_LOOK_MS");
    check.Start(period && atoi(period) > 0 ? atoi(period) : 2);
    if ( m_frame->RunGoingOn() )
        loop.Run();
    Unbind(wxEVT_IDLE, &BenchApp::OnIdle, this);
    m_runLoop = nullptr;
    return SecondsSince(start);
}

void BenchApp::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if ( m_runLoop && !m_frame->RunGoingOn() )
        m_runLoop->ScheduleExit();
}

void BenchApp::Facts(long calls)
{
    const ClipFacts facts = ReadClipFacts(m_chosen);
    if ( !facts.readable )
        return Fail("the clip cannot be read: " + facts.reason);

    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const Clock::time_point start = Clock::now();
    bool same = true;
    for ( long n = 0; n < calls; ++n )
    {
        const ClipFacts again = ReadClipFacts(m_chosen);
        same = same && again.readable && again.width == facts.width &&
               again.duration == facts.duration;
    }
    const double seconds = SecondsSince(start);
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    if ( !same )
        return Fail("the clip read differently from one call to the next");

    printf("calls=%ld seconds_per_call=%.9f cpu_per_call=%.9f width=%d height=%d "
           "frame_rate=%.3f duration=%.3f\n",
           calls, seconds / calls, cpu / calls, facts.width, facts.height,
           facts.frameRate, facts.duration);
    fflush(stdout);
}

void BenchApp::Check()
{
    wxArrayString files;
    wxDir::GetAllFiles(m_chosen, &files, wxEmptyString, wxDIR_FILES);
    files.Sort();
    std::vector<std::pair<wxString, ClipFacts>> outputs;
    for ( const wxString& file : files )
    {
        const wxFileName clip(file);
        if ( clip.GetExt() == m_format )
            continue;
        wxFileName output(clip);
        output.SetExt(m_format);
        if ( !output.FileExists() )
            return Fail("no output beside " + file);
        const ClipFacts facts = ReadClipFacts(file);
        if ( !facts.readable )
            return Fail("the clip cannot be read: " + file);
        outputs.emplace_back(output.GetFullPath(), facts);
    }
    if ( outputs.empty() )
        return Fail("no clip in " + m_chosen);

    // The libraries loaded and the first output in the cache, as in a run,
    // where the check comes right after ffmpeg wrote the output.
    OutputDoubt(outputs.front().first, m_format, outputs.front().second, -1);
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const Clock::time_point start = Clock::now();
    int doubts = 0;
    for ( const auto& output : outputs )
        doubts += !OutputDoubt(output.first, m_format, output.second, -1).empty();
    const double seconds = SecondsSince(start);
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    const double decodeCpuBefore = CpuSeconds(RUSAGE_SELF);
    const Clock::time_point decodeStart = Clock::now();
    int errors = 0;
#if HAVE_DECODE
    for ( const auto& output : outputs )
        errors += DecodeWhole(output.first).errors;
#endif
    const double decodeSeconds = SecondsSince(decodeStart);
    const double decodeCpu = CpuSeconds(RUSAGE_SELF) - decodeCpuBefore;
    printf("clips=%zu check_s=%.6f cpu_s=%.6f doubts=%d decode_s=%.6f decode_cpu_s=%.6f\n",
           outputs.size(), seconds, cpu, doubts, decodeSeconds, decodeCpu);
    fflush(stdout);
    if ( doubts > 0 || errors > 0 )
        Fail("the check doubted outputs that a run made");
}

void BenchApp::Fingerprints()
{
#if HAVE_FINGERPRINT
    wxArrayString files;
    wxDir::GetAllFiles(m_chosen, &files, wxEmptyString, wxDIR_FILES);
    files.Sort();
    if ( files.empty() )
        return Fail("no clip in " + m_chosen);
    std::vector<double> durations;
    const Clock::time_point factsStart = Clock::now();
    for ( const wxString& file : files )
        durations.push_back(ReadClipFacts(file).duration);
    const double factsSeconds = SecondsSince(factsStart);
    FingerprintOf(files[0], durations[0]);

    // Each file's own pages out of the cache, which takes none of another
    // program's.
    auto dropped = [](const wxString& file) {
        const int fd = open(file.fn_str(), O_RDONLY | O_CLOEXEC);
        if ( fd < 0 )
            return false;
        fdatasync(fd);
        const bool done = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
        close(fd);
        return done;
    };
    double warm = 0, cold = 0, bytes = 0;
    for ( size_t i = 0; i < files.size(); ++i )
    {
        Clock::time_point start = Clock::now();
        const ClipFingerprint first = FingerprintOf(files[i], durations[i]);
        warm += SecondsSince(start);
        if ( !first.Known() || !dropped(files[i]) )
            return Fail("no fingerprint of " + files[i]);
        start = Clock::now();
        const ClipFingerprint again = FingerprintOf(files[i], durations[i]);
        cold += SecondsSince(start);
        if ( !(again == first) )
            return Fail("the fingerprint of " + files[i] + " changed");
        bytes += static_cast<double>(first.bytes);
    }
    const double n = static_cast<double>(files.size());
    printf("clips=%zu warm_per_clip_s=%.9f cold_per_clip_s=%.9f facts_per_clip_s=%.9f "
           "mb_per_clip=%.3f\n",
           files.size(), warm / n, cold / n, factsSeconds / n, bytes / n / 1e6);
    fflush(stdout);
#else
    Fail("this tree takes no fingerprint of its clips");
#endif
}

// Bytes the program has taken from the heap and still holds.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BenchApp::Select()
{
    const long idleRss = StatusKB("VmRSS");
    const bool reset = ResetPeak();
    const long hwmBefore = StatusKB("VmHWM");
    const size_t heapBefore = HeapInUse();
    const Selection done = m_mode == "select"   ? SelectExtension()
                           : m_mode == "dialog" ? AskForFile()
                           : m_mode == "tree"   ? SelectFolder()
                                                : AskForFolder();
    const long hwmAfter = StatusKB("VmHWM");
    const size_t heapAfter = HeapInUse();
    if ( (m_mode == "select" || m_mode == "tree") && Selected() == 0 )
        return Fail("the selection found no file");

    // Without a peak that can be reset, the one before the selection is
    // the base.
    const long peakAbove = hwmAfter - (reset ? idleRss : hwmBefore);
    printf("files=%d seconds=%.6f dialog_wait_s=%.6f idle_rss_kb=%ld "
           "peak_above_idle_kb=%ld kept_kb=%ld\n",
           Selected(), done.seconds - done.dialogSeconds,
           done.dialogSeconds, idleRss, peakAbove,
           static_cast<long>((static_cast<long long>(heapAfter) -
                              static_cast<long long>(heapBefore)) / 1024));
}

} // namespace

wxIMPLEMENT_APP(BenchApp);
