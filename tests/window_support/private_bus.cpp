#include "window_support/private_bus.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace
{

// Debian's python3, which python3-dbusmock is installed for, whatever
// other python3 comes first on the PATH.
const char* const PYTHON = "/usr/bin/python3";

// A bus of the session type that starts nothing by itself: no service
// files, so that nothing of the machine's is started on it.
const char* const CONFIG =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:dir=%s</listen>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// Starts argv with env; the child ends with the test program should that
// die first. keep: a descriptor the child keeps as descriptor 3. quiet:
// its standard error goes nowhere either.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            int keep = -1, bool quiet = false)
{
    // Both arrays are built before the fork: GDBus runs a thread of its own, and in the child of a
    // program with threads only async-signal-safe calls may come before execve, which rules out
    // allocating.
    std::vector<char*> argv, envp;
    for ( const std::string& arg : args )
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for ( const std::string& var : env )
        envp.push_back(const_cast<char*>(var.c_str()));
    envp.push_back(nullptr);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if ( pid == 0 )
    {
        // The setting survives execve, but it is tied to the thread that forked, not to the whole
        // process: if that thread ended, the child would get SIGTERM too.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(devNull, 0);
        dup2(devNull, 1);
        if ( quiet )
            dup2(devNull, 2);
        // dup2 clears close-on-exec on its copy, but does nothing when both numbers are the same.
        // A descriptor that already is 3 therefore has its flag cleared by hand, or execve would
        // close it.
        if ( keep == 3 )
            fcntl(3, F_SETFD, 0);
        else if ( keep >= 0 )
            dup2(keep, 3);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if ( devNull >= 0 )
        close(devNull);
    return pid;
}

void End(pid_t pid)
{
    // Covers a daemon never started (-1) and a failed fork. kill would take -1 as every process it
    // may signal and 0 as its own process group.
    if ( pid <= 0 )
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The environment the stand-ins get: the test program's, with both buses
// pointing at this one.
std::vector<std::string> EnvironmentFor(const std::string& address)
{
    std::vector<std::string> env;
    for ( char** var = environ; *var; ++var )
    {
        const std::string entry = *var;
        // With position 0, rfind can match only at the start. Old entries are left out because a
        // lookup among duplicates usually finds the first.
        if ( entry.rfind("DBUS_SYSTEM_BUS_ADDRESS=", 0) != 0 &&
             entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0 )
            env.push_back(entry);
    }
    env.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + address);
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
    return env;
}

} // namespace

PrivateBus::PrivateBus()
{
    char folder[] = "/tmp/reelpress-bus-XXXXXX";
    if ( !mkdtemp(folder) )
        return;
    m_folder = folder;
    const std::string config = m_folder + "/bus.conf";
    {
        char text[2048];
        snprintf(text, sizeof text, CONFIG, m_folder.c_str());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the daemon reads it.
        std::ofstream(config) << text;
    }
    int address[2];
    if ( pipe2(address, O_CLOEXEC) != 0 )
        return;
    m_daemon = Spawn({ "/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork",
                       "--print-address=3" },
                     EnvironmentFor(""), address[1], true);
    // With the parent's copy of the write end closed, a daemon that dies early shows as end of
    // file below, not as a ten-second wait.
    close(address[1]);
    // The daemon prints its address once it listens.
    std::string line;
    // The address may come in pieces, so reading goes on to the newline. Each wait is limited to
    // 10 seconds; a timeout, an error or end of file leaves line without a newline.
    struct pollfd wait = { address[0], POLLIN, 0 };
    while ( line.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0 )
    {
        char buffer[512];
        const ssize_t got = read(address[0], buffer, sizeof buffer);
        if ( got <= 0 )
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    close(address[0]);
    if ( line.find('\n') == std::string::npos )
        return;
    m_address = line.substr(0, line.find('\n'));
    m_connection = g_dbus_connection_new_for_address_sync(
        m_address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

// Also has to work after a constructor that stopped halfway, hence the checks. Clients go before
// the daemon, and the folder last, because the daemon's socket is in it.
PrivateBus::~PrivateBus()
{
    for ( pid_t service : m_services )
        End(service);
    if ( m_connection )
    {
        g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
        g_object_unref(m_connection);
    }
    End(m_daemon);
    if ( !m_folder.empty() )
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
}

bool PrivateBus::StartMock(const std::string& templateName, const std::string& busName)
{
    return StartPython({ PYTHON, "-m", "dbusmock", "--template", templateName }, busName);
}

bool PrivateBus::StartObject(const std::string& busName, const std::string& path,
                             const std::string& interface)
{
    return StartPython({ PYTHON, "-m", "dbusmock", busName, path, interface }, busName);
}

bool PrivateBus::StartPython(const std::vector<std::string>& args, const std::string& busName)
{
    if ( !IsOk() )
        return false;
    const pid_t pid = Spawn(args, EnvironmentFor(m_address));
    if ( pid <= 0 )
        return false;
    m_services.push_back(pid);
    wxStopWatch clock;
    while ( clock.Time() < 30000 )
    {
        if ( NameOwned(busName) )
            return true;
        // A process that has ended is reaped by this very call. Its number must leave the list,
        // where it is still the last, because the system may give it to another process that End
        // would then signal. After a timeout it stays listed, for the destructor to end.
        if ( waitpid(pid, nullptr, WNOHANG) == pid )
        {
            m_services.pop_back();
            return false;
        }
        wxMilliSleep(20);
    }
    return false;
}

bool PrivateBus::NameOwned(const std::string& name)
{
    GVariant* reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", g_variant_new("(s)", name.c_str()), "(b)");
    // g_variant_get writes a whole gboolean, which is an int; a bool here would be overrun.
    gboolean owned = FALSE;
    if ( reply )
    {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

GVariant* PrivateBus::Call(const char* destination, const char* path, const char* interface,
                           const char* method, GVariant* args, const char* replyType)
{
    if ( !m_connection )
    {
        // GDBus takes over a floating args when the call is made. Sinking and dropping it here
        // does the same, so the caller need not free it in either case.
        if ( args )
            g_variant_unref(g_variant_ref_sink(args));
        return nullptr;
    }
    return g_dbus_connection_call_sync(m_connection, destination, path, interface, method, args,
                                       replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                       G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

std::vector<std::string> PrivateBus::Inhibitors()
{
    std::vector<std::string> found;
    GVariant* reply = Call("org.freedesktop.login1", "/org/freedesktop/login1",
                           "org.freedesktop.login1.Manager", "ListInhibitors", nullptr,
                           "(a(ssssuu))");
    if ( !reply )
        return { "no answer" };
    GVariantIter* entries = nullptr;
    g_variant_get(reply, "(a(ssssuu))", &entries);
    const gchar *what, *who, *why, *mode;
    guint32 uid, pid;
    while ( g_variant_iter_loop(entries, "(&s&s&s&suu)", &what, &who, &why, &mode, &uid, &pid) )
        found.push_back(std::string(what) + " " + who + " " + why + " " + mode);
    g_variant_iter_free(entries);
    g_variant_unref(reply);
    return found;
}

std::vector<std::string> PrivateBus::MethodCalls(const char* destination, const char* path,
                                                 const char* method)
{
    std::vector<std::string> found;
    GVariant* reply = Call(destination, path, "org.freedesktop.DBus.Mock", "GetMethodCalls",
                           g_variant_new("(s)", method), "(a(tav))");
    if ( !reply )
        return { "no answer" };
    GVariantIter* calls = nullptr;
    g_variant_get(reply, "(a(tav))", &calls);
    guint64 when;
    GVariant* args = nullptr;
    // @av takes all the arguments as one variant, which the loop releases at its next turn. A call
    // with the single string x prints as [<'x'>].
    while ( g_variant_iter_loop(calls, "(t@av)", &when, &args) )
    {
        gchar* text = g_variant_print(args, FALSE);
        found.push_back(text);
        g_free(text);
    }
    g_variant_iter_free(calls);
    g_variant_unref(reply);
    return found;
}

std::vector<std::string> PrivateBus::Notifications()
{
    std::vector<std::string> found;
    GVariant* reply = Call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.DBus.Mock", "GetMethodCalls",
                           g_variant_new("(s)", "Notify"), "(a(tav))");
    if ( !reply )
        return { "no answer" };
    GVariantIter* calls = nullptr;
    g_variant_get(reply, "(a(tav))", &calls);
    guint64 when;
    GVariantIter* args = nullptr;
    while ( g_variant_iter_loop(calls, "(tav)", &when, &args) )
    {
        // app_name, replaces_id, app_icon, summary, body, ...
        std::vector<std::string> texts;
        GVariant* arg;
        // Arguments of other types become empty entries to keep the positions: app Reelpress, id
        // 0, an icon and the summary Done make four entries, and the result is "Reelpress: Done".
        while ( g_variant_iter_loop(args, "v", &arg) )
            texts.push_back(g_variant_is_of_type(arg, G_VARIANT_TYPE_STRING)
                                ? g_variant_get_string(arg, nullptr) : "");
        found.push_back(texts.size() > 3 ? texts[0] + ": " + texts[3] : "?");
    }
    g_variant_iter_free(calls);
    g_variant_unref(reply);
    return found;
}

BusAddresses::BusAddresses(const std::string& address)
{
    // Copied at once, because the pointer from getenv may not survive the setenv calls below.
    if ( const char* system = getenv("DBUS_SYSTEM_BUS_ADDRESS") )
        m_system = system;
    if ( const char* session = getenv("DBUS_SESSION_BUS_ADDRESS") )
        m_session = session;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

BusAddresses::~BusAddresses()
{
    setenv("DBUS_SYSTEM_BUS_ADDRESS", m_system.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", m_session.c_str(), 1);
}

std::string NoBusAddress()
{
    return "unix:path=/nonexistent/reelpress-no-bus";
}
