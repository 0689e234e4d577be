#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_FILES_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_FILES_H

#include "engine_support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <wx/arrstr.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// gtest shows strings as text, not as arrays of numbers.
inline void PrintTo(const wxString& text, std::ostream* os)
{
    *os << '"' << text.utf8_str() << '"';
}

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const wxString& Path() const { return m_folder.Path(); }
    wxString File(const wxString& name) const { return m_folder.File(name); }

private:
    TempFolder m_folder;
};

// While it lives, file modes keep this process out as they keep out a user:
// as root, whom no mode keeps out, it acts as the user nobody (65534),
// whom the folders and files it is to read must be open to.
class ModesApply
{
public:
    ModesApply();
    ~ModesApply();
    ModesApply(const ModesApply&) = delete;
    ModesApply& operator=(const ModesApply&) = delete;
    // False where root could not become nobody: the modes do not apply.
    bool IsOk() const;

private:
    bool m_switched = false;
};

// While it lives, nobody can make, rename or remove a file in folder, not
// even root: the immutable flag where this process is root (whom no mode
// keeps out), the modes otherwise.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const wxString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // False where the file system takes no immutable flag.
    bool IsOk() const { return m_done; }

private:
    wxString m_folder;
    bool m_immutable = false;
    bool m_done = false;
};

// Held, the process can open exactly `spare` more descriptors: a new
// descriptor takes the lowest free number, so what counts is how many
// numbers below the limit are free, not how many descriptors are open.
// Let go, the limit is what it was.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(int spare);
    ~DescriptorLimit();
    bool IsOk() const { return m_set; }

private:
    struct rlimit m_saved;
    bool m_set = false;
};

// A folder tree of empty files (and folders, for the names that end in
// '/') under top, for listings to find.
void MakeTree(const wxString& top, std::initializer_list<const char*> names);

// One argument vector per run of the fake ffmpeg, as raw bytes.
using CallList = std::vector<std::vector<std::string>>;

// ffmpeg writes a conversion under a hidden temporary name beside the
// output: whether call's last argument is such a name for output.
::testing::AssertionResult WritesTo(const std::vector<std::string>& call, const wxString& output);

// An argument list as the command-line functions take it.
inline wxArrayString ArgList(std::initializer_list<const char*> items)
{
    wxArrayString args;
    for ( const char* item : items )
        args.Add(item);
    return args;
}

// A real clip of under a kilobyte, as bytes.
const std::string& TinyClip();

// What a conversion of a program killed midway leaves in folder: a
// temporary output made by the program (in a child process that then ends
// without cleaning up, which drops its lock). Its full path; empty when
// none could be made.
wxString LeftByAKilledProgram(const wxString& folder, const wxString& format = "MPG");

// Writes TinyClip() into path, padded to size bytes: a clip FFmpeg's
// libraries read, of the size a test wants.
void WriteClip(const wxString& path, size_t size);

// Every file in folder, hidden ones too, by its name, with its size.
std::map<wxString, wxULongLong> FolderSizes(const wxString& folder);

// Writes size bytes into path.
void WriteFile(const wxString& path, size_t size, char fill = 'x');
std::string ReadFile(const wxString& path);

// A sum of each file's content below top, hidden ones too, by its path
// below top: what a test that deletes clips compares before and after.
std::map<wxString, size_t> ContentSums(const wxString& top);

// Makes a camera-like clip (Motion-JPEG with 8-bit mono sound) with the
// real ffmpeg, at rate frames per second (as ffmpeg takes it: "30000/1001"),
// without sound when sound is false.
void MakeClip(const wxString& path, const wxString& size = "640x480",
              double seconds = 1.0, const wxArrayString& extra = wxArrayString(),
              const wxString& rate = "30", bool sound = true);

// A clip of 1 s, 320x240, with tracks sound tracks (each a tone of its
// own), made with the real ffmpeg.
void MakeClipWithTracks(const wxString& path, int tracks);

// A folder of real outputs of every format, "sample.MPG", ..., made once
// for the test program with the real ffmpeg (a 16x16 frame, and sound
// where the format carries it): what the fake ffmpeg writes, so that an output read
// back is what its name says.
const wxString& FakeOutputSamples();

// Frame size of a video file, read with ffprobe: "640x480".
wxString ProbeVideoSize(const wxString& path);

#endif
