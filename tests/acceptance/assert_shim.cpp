// Loaded into the installed program with LD_PRELOAD by the settings
// scenario: once the program's main loop runs, it raises one assertion of
// the toolkit's, as a slip in the program or the toolkit would. The
// program must report it on standard error and go on, with no dialog.
#include <glib.h>
#include <wx/debug.h>

namespace
{

gboolean RaiseAssertion(gpointer)
{
    wxOnAssert("assert_shim.cpp", 1, "RaiseAssertion", "false", "raised by the settings scenario");
    return G_SOURCE_REMOVE;
}

__attribute__((constructor)) void Install()
{
    // The main loop runs by then: the window is up and the log is built.
    g_timeout_add(1000, RaiseAssertion, nullptr);
}

} // namespace
