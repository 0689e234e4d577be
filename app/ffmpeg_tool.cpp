#include "app/ffmpeg_tool.h"

#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <vector>

const char* const FFMPEG_COMMAND = "ffmpeg";

namespace
{

bool IsExecutableFile(const wxString& path)
{
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
}

} // namespace

wxString LocateFfmpeg(const wxString& programDir, const wxString& searchPath)
{
    if ( !programDir.empty() )
    {
        const wxString beside = wxFileName(programDir, FFMPEG_COMMAND).GetFullPath();
        if ( IsExecutableFile(beside) )
            return beside;
    }

    // Relative entries are left to the system's own lookup of the bare name.
    wxStringTokenizer dirs(searchPath, ":", wxTOKEN_RET_EMPTY_ALL);
    while ( dirs.HasMoreTokens() )
    {
        const wxString dir = dirs.GetNextToken();
        if ( !wxFileName::DirName(dir).IsAbsolute() )
            continue;
        const wxString candidate = wxFileName(dir, FFMPEG_COMMAND).GetFullPath();
        if ( IsExecutableFile(candidate) )
            return candidate;
    }

    return FFMPEG_COMMAND;
}

wxString LocateFfmpeg()
{
    wxString path;
    wxGetEnv("PATH", &path);
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return LocateFfmpeg(exe.GetPath(), path);
}

ToolRun RunTool(const wxString& program, const wxArrayString& args)
{
    // File names are bytes on this system: convert every argument the way
    // the file functions do, so that a name handed back by the folder
    // listing reaches the child unchanged.
    std::vector<wxCharBuffer> buffers;
    buffers.push_back(program.fn_str());
    for ( const wxString& arg : args )
        buffers.push_back(arg.fn_str());

    std::vector<const char*> argv;
    for ( size_t n = 0; n < buffers.size(); ++n )
    {
        const wxString& source = n == 0 ? program : args[n - 1];
        if ( !buffers[n].data() || (buffers[n].length() == 0 && !source.empty()) )
            return ToolRun{ false, -1 };
        argv.push_back(buffers[n].data());
    }
    argv.push_back(nullptr);

    wxProcess process(nullptr, wxID_ANY);
    process.Redirect();

    // A synchronous redirected run gives the child a pipe for its standard
    // input and keeps it open until the run ends, so a child that asks a
    // question would wait for ever and the window with it. Closing our end
    // from inside the run's own event loop gives the child end of file
    // instead. Should the child end first, the call dies with the process.
    process.CallAfter([&process] { process.CloseOutput(); });

    const long rc = wxExecute(argv.data(), wxEXEC_SYNC, &process);

    // The toolkit reports both "could not start" and a status of 255 as -1;
    // only a program that is not there to run is the former.
    const bool started = rc != -1 ||
        (wxFileName(program).IsAbsolute() && IsExecutableFile(program));
    return ToolRun{ started, static_cast<int>(rc) };
}
