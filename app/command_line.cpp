#include "app/command_line.h"

#include "engine/texts/number_format.h"
#include "window/about_text.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>
#include <wx/translation.h>

#include <stdio.h>
#include <string.h>

namespace
{

const wxCmdLineEntryDesc OPTIONS[] = {
    { wxCMD_LINE_SWITCH, "h", "help", wxTRANSLATE("show this help and quit"),
      wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP },
    { wxCMD_LINE_SWITCH, nullptr, "version", wxTRANSLATE("show the version and quit"),
      wxCMD_LINE_VAL_NONE, 0 },
    // Read as text: the parser's own numbers take values that do not fit an
    // int, and it words its refusal in a way of its own.
    { wxCMD_LINE_OPTION, "j", "jobs",
      wxTRANSLATE("convert up to N files side by side, 1 to 64 (default: the processors the "
                  "program may use)"),
      wxCMD_LINE_VAL_STRING, 0 },
    { wxCMD_LINE_PARAM, nullptr, nullptr, "FILE",
      wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE },
    wxCMD_LINE_DESC_END
};

// 1 to MAX_JOBS in plain digits, or 0. A run of digits too long for a long
// is refused, so that no value wraps on the way to a count.
long JobsValue(const wxString& text)
{
    long value = 0;
    if ( !ReadWholeNumber(text, &value) || value < 1 || value > MAX_JOBS )
        return 0;
    return value;
}

// The file names exactly as the system gave them: the parser reads its
// arguments in the locale's encoding, which a name need not be in.
std::vector<std::string> FileArguments(int argc, char** argv)
{
    std::vector<std::string> files;
    bool optionsOver = false;
    for ( int i = 1; i < argc; ++i )
    {
        const char* arg = argv[i];
        if ( !optionsOver && strcmp(arg, "--") == 0 )
        {
            optionsOver = true;
            continue;
        }
        if ( !optionsOver && arg[0] == '-' && arg[1] != '\0' )
        {
            // The value of "--jobs N" or "-j N" is no file.
            if ( strcmp(arg, "--jobs") == 0 || strcmp(arg, "-j") == 0 )
                ++i;
            continue;
        }
        files.push_back(arg);
    }
    return files;
}

} // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine* result, int* exitStatus)
{
    // There is no application yet to show what the parser has to say.
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    wxCmdLineParser parser(argc, argv);
    parser.SetDesc(OPTIONS);
    parser.SetSwitchChars("-");
    parser.SetLogo(wxString(PROGRAM_TITLE) + _(": shrinks video files with ffmpeg.\n"
                                               "The FILEs named are selected as if chosen in "
                                               "the window."));
    parser.EnableLongOptions();

    if ( argc > 1 && (strcmp(argv[1], "--version") == 0) )
    {
        printf("%s\n", static_cast<const char*>(wxString(PROGRAM_TITLE).utf8_str()));
        *exitStatus = 0;
        return false;
    }

    wxString usage = parser.GetUsageString();
    // The parser names the value by its type; the help text calls it N
    // (padded, so that the descriptions stay in one column).
    usage.Replace("-j <str>", "-j N");
    usage.Replace("--jobs=<str>", "--jobs=N    ");
    switch ( parser.Parse(false) )
    {
        case -1:
            printf("%s", static_cast<const char*>(usage.utf8_str()));
            *exitStatus = 0;
            return false;
        case 0:
            break;
        default:
            fprintf(stderr, "%s", static_cast<const char*>(usage.utf8_str()));
            *exitStatus = 2;
            return false;
    }

    if ( parser.Found("version") )
    {
        printf("%s\n", static_cast<const char*>(wxString(PROGRAM_TITLE).utf8_str()));
        *exitStatus = 0;
        return false;
    }
    long jobs = 0;
    wxString jobsText;
    if ( parser.Found("jobs", &jobsText) && (jobs = JobsValue(jobsText)) == 0 )
    {
        fprintf(stderr, "%s", static_cast<const char*>(
            wxString::Format(_("reelpress: --jobs takes a number from 1 to %d\n"), MAX_JOBS)
                .utf8_str()));
        *exitStatus = 2;
        return false;
    }
    result->jobs = jobs;
    result->files = FileArguments(argc, argv);
    return true;
}

std::vector<wxString> FileNames(const std::vector<std::string>& files)
{
    std::vector<wxString> names;
    for ( const std::string& file : files )
        names.push_back(wxString(file.c_str(), *wxConvFileName));
    return names;
}
