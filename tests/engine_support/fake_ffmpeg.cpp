#include "engine_support/fake_ffmpeg.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

FakeFfmpeg::FakeFfmpeg()
{
    const wxString bin = m_tmp.File("bin");
    m_calls = m_tmp.File("calls");
    wxFileName::Mkdir(bin);
    wxFileName::Mkdir(m_calls);
    const wxString fake = wxFileName(bin, "ffmpeg").GetFullPath();
    if ( wxCopyFile(REELPRESS_FAKE_FFMPEG, fake) && chmod(fake.fn_str(), 0755) == 0 )
        m_path = fake;
    Set("FAKE_CALLS", m_calls);
}

FakeFfmpeg::~FakeFfmpeg()
{
    for ( const wxString& name : m_vars )
        wxUnsetEnv(name);
}

void FakeFfmpeg::Set(const wxString& name, const wxString& value)
{
    wxSetEnv(name, value);
    if ( m_vars.Index(name) == wxNOT_FOUND )
        m_vars.Add(name);
}

CallList FakeFfmpeg::Calls() const
{
    wxArrayString files;
    wxDir::GetAllFiles(m_calls, &files, wxEmptyString, wxDIR_FILES);
    // The fake names each record by the time of its call.
    files.Sort();
    CallList calls;
    for ( const wxString& file : files )
    {
        const std::string bytes = ReadFile(file);
        std::vector<std::string> args;
        size_t start = 0;
        for ( size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1 )
            args.push_back(bytes.substr(start, end - start));
        calls.push_back(args);
    }
    return calls;
}

void FakeFfmpeg::ForgetCalls()
{
    wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(m_calls);
}

int FakeFfmpeg::Running() const
{
    // The shell that runs the fake has the copy's path on its command line.
    const std::string path(m_path.fn_str());
    int running = 0;
    wxDir proc("/proc");
    wxString name;
    for ( bool more = proc.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more;
          more = proc.GetNext(&name) )
    {
        if ( !name.IsNumber() )
            continue;
        std::ifstream in(("/proc/" + name + "/cmdline").fn_str(), std::ios::binary);
        const std::string cmdline((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if ( cmdline.find(path) != std::string::npos )
            ++running;
    }
    return running;
}
