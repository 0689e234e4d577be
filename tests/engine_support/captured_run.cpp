/*
 * Runs a child process to its end and collects what it wrote through a file, so nothing has to be
 * read while the child runs. The ffprobe helpers build their arguments on top of this and return
 * the trimmed text.
 */
#include "engine_support/captured_run.h"

#include "engine_support/temp_folder.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

CapturedRun RunCaptured(const wxString& program, const wxArrayString& args, bool withOutput)
{
    const TempFolder folder("reelpress-run-");
    if ( !folder.IsOk() )
        return CapturedRun{ false, -1, std::string() };
    const wxCharBuffer capture = folder.File("stderr").fn_str();

    // argv only borrows these bytes, so the buffers have to live until the spawn has returned.
    std::vector<wxCharBuffer> buffers;
    buffers.push_back(program.fn_str());
    for ( const wxString& arg : args )
        buffers.push_back(arg.fn_str());
    std::vector<char*> argv;
    for ( wxCharBuffer& buffer : buffers )
        argv.push_back(buffer.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, capture.data(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added: descriptor 2 is already the file when 1
    // becomes its copy. Sharing one file offset, the two streams do not overwrite each other.
    if ( withOutput )
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if ( failed )
        return CapturedRun{ false, -1, std::string() };

    int status = 0;
    while ( waitpid(pid, &status, 0) < 0 && errno == EINTR )
        ;

    std::ifstream in(capture.data(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An exit with 3 gives 3, an end by signal 9 gives -9.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status)
                   : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
    return CapturedRun{ true, code, text.str() };
}

std::string Tail(const std::string& text, size_t bytes)
{
    return text.size() <= bytes ? text : text.substr(text.size() - bytes);
}

wxString Ffprobe(const wxString& path, const char* entries, bool countFrames)
{
    return FfprobeStream(path, "v:0", entries, countFrames);
}

wxString FfprobeStream(const wxString& path, const char* stream, const char* entries,
                       bool countFrames)
{
    wxArrayString args;
    for ( const char* arg : { "-v", "error", "-select_streams", stream } )
        args.Add(arg);
    if ( countFrames )
        args.Add("-count_frames");
    args.Add("-show_entries");
    args.Add(wxString("stream=") + entries);
    args.Add("-of");
    // Leaves out the section name and puts a bar between the values.
    args.Add("csv=p=0:s=|");
    args.Add(path);
    const CapturedRun run = RunCaptured("/usr/bin/ffprobe", args, true);
    // A failure here marks the test but does not stop it; the caller still gets the text, error
    // messages included.
    EXPECT_EQ(run.status, 0) << path << ": " << run.output;
    wxString text = wxString::FromUTF8(run.output);
    return text.Trim();
}
