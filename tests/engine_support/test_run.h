#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_TEST_RUN_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_TEST_RUN_H

#include "engine_support/temp_folder.h"

#include <wx/string.h>

// What the program and the toolkit remember goes into a folder of the test
// run's own, never into the configuration of the user who runs the tests:
// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point into settings, which is
// made here. False (with the reason printed) when it cannot be made.
bool UseTestRunHome(TempFolder& settings);

// A toolkit assertion fails the test that raised it, instead of a dialog.
void ReportAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg);

#endif
