#include "app/frame.h"

#include "app/ffmpeg_tool.h"
#include "app/temp_folder.h"
#include "conversion/command_lines.h"
#include "selection/disk_space.h"

#include <wx/choice.h>
#include <wx/cursor.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace
{

// Nothing else is at that name: not a file, a folder or a dangling link.
bool NameTaken(const wxFileName& name)
{
    return name.Exists(wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// Something is there, but not a plain file: a named pipe, a device, a
// socket or a folder, perhaps behind a link.
bool IsSpecialFile(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY) && !wxFileName::FileExists(path);
}

// Length of a file that can be opened for reading, or -1.
wxFileOffset ReadableLength(const wxString& path)
{
    wxLogNull quiet;
    wxFile file;
    if ( !wxFileName::FileExists(path) || !file.Open(path, wxFile::read) )
        return -1;
    return file.Length();
}

} // namespace

int MyFrame::ConvertFile(wxString path)
{
    wxFileName output(path, wxPATH_NATIVE);
    const wxString format = m_formats[m_formatChoice->GetSelection()];
    output.SetExt(format);
    const wxString base = output.GetName();

    if ( NameTaken(output) )
    {
        wxMessageDialog question(this,
            wxString::Format("File %s exists. Rename? (no abort conversion)",
                             output.GetFullPath()),
            "File exists", wxYES_NO);
        if ( question.ShowModal() == wxID_NO )
            return 0;

        // Always numbered from the input's own name: clip_2, never clip_1_1.
        int n = 0;
        do
        {
            output.SetName(base + wxString::Format("_%d", ++n));
        } while ( NameTaken(output) );
    }
    const wxString outputPath = output.GetFullPath();

    AppendToLog(ConversionAnnouncement(path, output.GetFullName(), m_quality));

    // ffmpeg would wait for ever on a named pipe that nobody writes to, and
    // the window with it: only a plain file is handed over.
    if ( IsSpecialFile(path) )
    {
        AppendToLog(CONVERSION_ERROR);
        return 0;
    }

    // Photo libraries and file browsers sort a clip by its file date: the
    // output keeps the input's, read before ffmpeg has opened the input.
    wxDateTime accessed, modified;
    bool haveTimes;
    {
        wxLogNull quiet;
        haveTimes = wxFileName(path, wxPATH_NATIVE).GetTimes(&accessed, &modified, nullptr);
    }

    {
        // The probe writes its image into a folder of its own, so that it
        // can neither stumble over nor destroy a "dummy.jpg" of the user's.
        const TempFolder probe("reelpress-");
        if ( probe.IsOk() )
        {
            const wxString image = probe.File("dummy.jpg");
            const ToolRun run = RunTool(m_ffmpeg, ProbeArguments(path, image));
            if ( run.started && run.status == 0 )
            {
                wxImage frame;
                {
                    wxLogNull quiet;
                    if ( wxFileName::FileExists(image) )
                        frame.LoadFile(image, wxBITMAP_TYPE_ANY, -1);
                }
                m_frameWidth = frame.IsOk() ? frame.GetWidth() : 0;
                m_frameHeight = frame.IsOk() ? frame.GetHeight() : 0;
            }
        }
    }

    const wxArrayString sizeOption =
        SizeOption(m_sizeChoice->GetSelection(), m_frameWidth, m_frameHeight);

    wxWindow* const top = wxGetTopLevelParent(this);
    top->SetCursor(*wxHOURGLASS_CURSOR);
    const ToolRun run = RunTool(m_ffmpeg,
        ConversionArguments(path, sizeOption, m_quality, format, 0, outputPath));

    // ffmpeg's word alone is not enough: only an output that is there and
    // holds something counts, since the input may be deleted next.
    const wxFileOffset outputBytes =
        run.started && run.status == 0 ? ReadableLength(outputPath) : -1;
    if ( outputBytes <= 0 )
    {
        AppendToLog(CONVERSION_ERROR);
        top->SetCursor(wxCursor(wxCURSOR_ARROW));
        return 0;
    }

    if ( haveTimes )
    {
        // Should the date not take, the conversion still stands.
        wxLogNull quiet;
        output.SetTimes(&accessed, &modified, nullptr);
    }

    const wxFileOffset inputBytes = ReadableLength(path);
    AppendToLog(SizeReport(inputBytes < 0 ? 0 : inputBytes, outputBytes));
    ShowDiskSpace(path, this);
    top->SetCursor(wxCursor(wxCURSOR_ARROW));
    return 1;
}
