#include "window/gtk/bus_threads.h"

#include <gio/gio.h>

#include <sys/socket.h>
#include <unistd.h>

namespace
{

void NothingToDo(GTask* task, gpointer, gpointer, GCancellable*)
{
    g_task_return_boolean(task, TRUE);
}

// A connection to nobody over a pair of sockets: no bus, no handshake, but
// the connection's reader is GIO's D-Bus thread, made for the first one.
void MakeDbusThread()
{
    int pair[2];
    if ( socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0 )
        return;
    GSocket* socket = g_socket_new_from_fd(pair[0], nullptr);
    if ( !socket )
    {
        close(pair[0]);
        close(pair[1]);
        return;
    }
    GSocketConnection* stream = g_socket_connection_factory_create_connection(socket);
    GDBusConnection* connection =
        g_dbus_connection_new_sync(G_IO_STREAM(stream), nullptr, G_DBUS_CONNECTION_FLAGS_NONE,
                                   nullptr, nullptr, nullptr);
    if ( connection )
    {
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    g_object_unref(stream);
    g_object_unref(socket);
    close(pair[1]);
}

} // namespace

void PrepareBusThreads()
{
    static bool prepared = false;
    if ( prepared )
        return;
    prepared = true;
    MakeDbusThread();
    // The first task run in a thread sets up GIO's pool, with the thread
    // that makes its workers; the worker itself, should it fail, only
    // comes later.
    GTask* task = g_task_new(nullptr, nullptr, nullptr, nullptr);
    g_task_run_in_thread(task, &NothingToDo);
    g_object_unref(task);
}
