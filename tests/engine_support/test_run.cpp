/*
 * Redirects the process's home variables into a temporary folder and turns toolkit assertions into
 * gtest failures.
 */
#include "engine_support/test_run.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <stdio.h>

bool UseTestRunHome(TempFolder& settings)
{
    if ( !settings.IsOk() )
    {
        fprintf(stderr, "The tests could not make a temporary folder.\n");
        return false;
    }
    // The variables outlive this call, so settings has to stay alive until the last test that uses
    // them.
    const wxString home = settings.File("home");
    wxFileName::Mkdir(home);
    wxSetEnv("HOME", home);
    wxSetEnv("XDG_CONFIG_HOME", home + "/.config");
    wxSetEnv("XDG_DATA_HOME", home + "/.local/share");
    return true;
}

void ReportAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg)
{
    // The failure carries the assertion's own file and line, and the test goes on.
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion in " << func << ": " << cond << " " << msg;
}
