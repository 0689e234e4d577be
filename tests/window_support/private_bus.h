#ifndef REELPRESS_TESTS_WINDOW_SUPPORT_PRIVATE_BUS_H
#define REELPRESS_TESTS_WINDOW_SUPPORT_PRIVATE_BUS_H

// A D-Bus bus of the tests' own, and stand-ins for the services the program
// talks to (python-dbusmock's templates, Debian's python3-dbusmock), so that
// no test reaches the machine's system bus or a session's bus.

#include <gio/gio.h>

#include <string>
#include <sys/types.h>
#include <vector>

class PrivateBus
{
public:
    // Starts a bus daemon that starts no services of its own.
    PrivateBus();
    // Ends the daemon and every stand-in started on it.
    ~PrivateBus();

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool IsOk() const { return m_connection != nullptr; }
    const std::string& Address() const { return m_address; }

    // Starts dbusmock's template (logind, notification_daemon) on this bus,
    // which it takes for the system bus and the session bus alike, and
    // waits until the service owns its name. False when it does not.
    bool StartMock(const std::string& templateName, const std::string& busName);
    // Starts a bare dbusmock object that owns busName, for AddMethod and
    // AddObject calls on its org.freedesktop.DBus.Mock interface.
    bool StartObject(const std::string& busName, const std::string& path,
                     const std::string& interface);

    // A method call on the bus, waited for (a few seconds at most); the
    // reply, to be unreffed, or null.
    GVariant* Call(const char* destination, const char* path, const char* interface,
                   const char* method, GVariant* args, const char* replyType);

    // logind's stand-in: its inhibitors, "what who why mode" each.
    std::vector<std::string> Inhibitors();
    // The notification daemon's stand-in: the summaries of the
    // notifications it was asked to show.
    std::vector<std::string> Notifications();

    // The calls of method that the stand-in at path has taken, each as
    // its arguments printed in GVariant's text form.
    std::vector<std::string> MethodCalls(const char* destination, const char* path,
                                         const char* method);

private:
    bool NameOwned(const std::string& name);
    bool StartPython(const std::vector<std::string>& args, const std::string& busName);

    std::string m_folder;
    std::string m_address;
    pid_t m_daemon = -1;
    std::vector<pid_t> m_services;
    GDBusConnection* m_connection = nullptr;
};

// DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS name this address
// while the object lives, then what they named before.
class BusAddresses
{
public:
    explicit BusAddresses(const std::string& address);
    ~BusAddresses();

private:
    std::string m_system, m_session;
};

// An address where no bus listens.
std::string NoBusAddress();

#endif
