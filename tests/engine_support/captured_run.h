#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_CAPTURED_RUN_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_CAPTURED_RUN_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

struct CapturedRun
{
    bool started;
    int status;          // exit status; minus the signal that ended it
    std::string output;  // what it wrote to standard error (and output, if asked)
};

// Runs program with args and waits for it, standard input at end of file,
// its standard error kept whole in a file of a private folder and handed
// back; standard output as well when withOutput is set, else dropped.
CapturedRun RunCaptured(const wxString& program, const wxArrayString& args,
                        bool withOutput = false);

// The end of text, as much as a run keeps of a standard error: 64 KiB.
std::string Tail(const std::string& text, size_t bytes = 64 * 1024);

// The first video stream's entries, read with ffprobe (counting its frames
// when asked to, for nb_read_frames), as "value|value".
wxString Ffprobe(const wxString& path, const char* entries, bool countFrames = true);
// The same for another stream ("a:0").
wxString FfprobeStream(const wxString& path, const char* stream, const char* entries,
                       bool countFrames);

#endif
