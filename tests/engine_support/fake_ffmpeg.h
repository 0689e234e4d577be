#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_FFMPEG_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_FAKE_FFMPEG_H

#include "engine_support/files.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The argument lists the fake ffmpeg recorded in folder, one per run, in
// the order the runs came, without the threads each conversion was given
// ("-threads N", which depend on the machine's processors).
CallList ReadFakeCalls(const wxString& folder);
// The same as they were recorded, the threads with them.
CallList ReadFakeCallsWithThreads(const wxString& folder);
// The numbers of a call's "-threads N", in their order.
std::vector<int> ThreadsOf(const std::vector<std::string>& call);

// The fake ffmpeg (fake_ffmpeg.sh) copied into a folder of its own under
// the name ffmpeg, as the program finds the real one, with a folder for
// the calls it records. The FAKE_* settings made through it are cleared
// when it goes.
class FakeFfmpeg
{
public:
    FakeFfmpeg();
    ~FakeFfmpeg();

    FakeFfmpeg(const FakeFfmpeg&) = delete;
    FakeFfmpeg& operator=(const FakeFfmpeg&) = delete;

    // Where the copy is; empty if it could not be made.
    const wxString& Path() const { return m_path; }

    void Set(const wxString& name, const wxString& value);

    // Every call so far, in the order they came.
    CallList Calls() const;
    CallList CallsWithThreads() const;
    void ForgetCalls();
    // The copies this program started that run now, by process id.
    std::vector<int> Running() const;

private:
    TempDir m_tmp;
    wxString m_path;
    wxString m_calls;
    wxArrayString m_vars;
};

// A copy of the fake that runs, as /proc tells it: its process id, its
// state ('S' asleep, 'T' stopped, ...) and whether it is held by SIGSTOP:
// stopped, or with the signal pending. A shell that waits in vfork for a
// child that was stopped before its exec shows 'D', and is held all the
// same.
struct RunningCopy
{
    int id;
    char state;
    bool held;
};

// The children of this program that run the copy at path and have not
// ended. Processes of others, and what the copies start, are not counted.
std::vector<RunningCopy> CopiesRunning(const wxString& path);

// Those of the processes ids (a run's children, as it tells them) that are
// this program's children and have not ended, in the order of ids. One that
// ends while it is read has ended.
std::vector<RunningCopy> ChildrenRunning(const std::vector<int>& ids);

// How many processes that have not ended are in these process groups. A
// child of ChildProcess has a group of its own, named by its process id,
// and what it starts is in it too.
int ProcessesInGroups(const std::vector<int>& groups);

#endif
