/*
 * Tests the program's own folder, then the absolute search path entries in order; the first
 * executable ffmpeg wins, else the bare name.
 */
#include "engine/process/ffmpeg_lookup.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

const char* const FFMPEG_COMMAND = "ffmpeg";

namespace
{

bool IsExecutableFile(const wxString& path)
{
    // Folders usually carry execute permission too, so the second test alone could accept a
    // folder.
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
        // Of "/usr/bin::bin" only "/usr/bin" is tried; the empty entry and "bin" are skipped.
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
    // With PATH unset, path stays empty and only the program's folder is tested.
    wxGetEnv("PATH", &path);
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return LocateFfmpeg(exe.GetPath(), path);
}
