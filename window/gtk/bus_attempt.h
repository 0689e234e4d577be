#ifndef REELPRESS_WINDOW_GTK_BUS_ATTEMPT_H
#define REELPRESS_WINDOW_GTK_BUS_ATTEMPT_H

// What the program's D-Bus exchanges share (the sleep lock, the desktop
// notification). GLib's types: for window/gtk/ alone.

#include <gio/gio.h>

#include <functional>

// How long a service may take to answer, and a connection to be made, before
// it counts as not there. GIO's own default is 25 seconds.
const int BUS_TIMEOUT_MS = 2000;

// One exchange with a service on the system or the session bus: a
// connection of its own (never GIO's shared one for the process, which
// ends the program should its bus go away), then calls on it, the whole of
// it given up once the time limit is past. Made with new; it deletes
// itself after it has told its outcome, from the event loop.
class BusAttempt
{
public:
    // connection: null when none could be made (or the attempt was given
    // up); it stays the attempt's unless TakeConnection() is called.
    using Connected = std::function<void(GDBusConnection* connection)>;

    BusAttempt();

    // Connects to the bus anew: connected is called with the result, from
    // the event loop, and the time limit starts over.
    void Connect(GBusType bus, Connected connected);

    // Gives up whatever is under way: what comes back is dropped.
    void Cancel();

    GCancellable* Cancellable() const { return m_cancellable; }

    // The connection is the caller's from now on, open after Finish().
    GDBusConnection* TakeConnection();

    // The exchange is over: the connection, if still the attempt's, is
    // closed, and the object goes.
    void Finish();

private:
    ~BusAttempt();
    static gboolean OnTimeout(gpointer self);
    static void OnConnected(GObject* source, GAsyncResult* result, gpointer self);
    static gboolean OnNoAddress(gpointer self);

    GCancellable* m_cancellable;
    GDBusConnection* m_connection;
    guint m_timeout;
    Connected m_connected;
};

#endif
