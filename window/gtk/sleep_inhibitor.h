#ifndef REELPRESS_WINDOW_GTK_SLEEP_INHIBITOR_H
#define REELPRESS_WINDOW_GTK_SLEEP_INHIBITOR_H

#include <functional>
#include <memory>

// Keeps the machine from suspending while it is held: a "sleep" lock of
// logind's (org.freedesktop.login1.Manager.Inhibit on the system bus, mode
// "block"), or where logind cannot be reached, the desktop portal's
// (org.freedesktop.portal.Inhibit on the session bus, for suspending). The
// screen may still lock: idle is not held off. The buses are those that
// DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS name, or the usual
// ones. Everything is asked without waiting, each step with a short time
// limit: the window never waits for a bus. The lock is a descriptor (or a
// connection) of this process: it goes when the program dies.
class SleepInhibitor
{
public:
    // Told when neither service took the lock.
    using Refused = std::function<void()>;

    SleepInhibitor();
    // Releases the lock.
    ~SleepInhibitor();

    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // Asks for the lock, unless it is held or asked for already; refused
    // is called, from the event loop, if it cannot be had.
    void Hold(Refused refused);
    // Gives the lock back, or the request for it up.
    void Release();

    // The lock is held now: a service has granted it.
    bool Held() const;

    // What the bus's answers reach; the source file's alone.
    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

#endif
