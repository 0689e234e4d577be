/*
 * Makes one D-Bus connection under a time limit and reports the outcome from the event loop.
 * Connect() starts a timer and an asynchronous connect; OnConnected, or OnNoAddress where the bus
 * has no address, then calls the callback. Timeout and Cancel() both act through one cancellable,
 * which users also pass to their own calls. The GIO callbacks hold a bare pointer to the object,
 * so Finish() may come only once nothing is under way.
 */
#include "window/gtk/bus_attempt.h"

BusAttempt::BusAttempt()
    : m_cancellable(g_cancellable_new()), m_connection(nullptr), m_timeout(0)
{
}

BusAttempt::~BusAttempt()
{
    if ( m_timeout )
        g_source_remove(m_timeout);
    if ( m_connection )
    {
        // Closed without waiting for it.
        g_dbus_connection_close(m_connection, nullptr, nullptr, nullptr);
        g_object_unref(m_connection);
    }
    g_object_unref(m_cancellable);
}

void BusAttempt::Connect(GBusType bus, Connected connected)
{
    m_connected = std::move(connected);
    if ( m_timeout )
        g_source_remove(m_timeout);
    // A successful connection does not stop this timer: the 2000 ms cover connecting and the calls
    // made afterwards together.
    m_timeout = g_timeout_add(BUS_TIMEOUT_MS, &BusAttempt::OnTimeout, this);
    // The address as GIO finds it: DBUS_SYSTEM_BUS_ADDRESS or
    // DBUS_SESSION_BUS_ADDRESS first, then the system's usual place.
    gchar* address = g_dbus_address_get_for_bus_sync(bus, m_cancellable, nullptr);
    if ( !address )
    {
        // Put off to the event loop, so that the callback never runs inside Connect().
        g_idle_add(&BusAttempt::OnNoAddress, this);
        return;
    }
    g_dbus_connection_new_for_address(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, m_cancellable, &BusAttempt::OnConnected, this);
    g_free(address);
}

void BusAttempt::Cancel()
{
    // This deletes nothing: the operation under way still calls back, as a failure, and the
    // attempt is finished from there.
    g_cancellable_cancel(m_cancellable);
}

GDBusConnection* BusAttempt::TakeConnection()
{
    GDBusConnection* connection = m_connection;
    m_connection = nullptr;
    return connection;
}

void BusAttempt::Finish()
{
    delete this;
}

gboolean BusAttempt::OnTimeout(gpointer self)
{
    BusAttempt* attempt = static_cast<BusAttempt*>(self);
    // The source ends with this call, so its id is cleared before the destructor could remove it a
    // second time.
    attempt->m_timeout = 0;
    attempt->Cancel();
    return G_SOURCE_REMOVE;
}

gboolean BusAttempt::OnNoAddress(gpointer self)
{
    BusAttempt* attempt = static_cast<BusAttempt*>(self);
    // Moved to a local first: the callback may call Finish(), which would destroy the function
    // while it runs.
    Connected connected = std::move(attempt->m_connected);
    connected(nullptr);
    return G_SOURCE_REMOVE;
}

void BusAttempt::OnConnected(GObject*, GAsyncResult* result, gpointer self)
{
    BusAttempt* attempt = static_cast<BusAttempt*>(self);
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    if ( error )
        g_error_free(error);
    // The connection may have been made just before the cancelling; it is dropped, so that a
    // cancelled attempt reports null either way.
    if ( connection && g_cancellable_is_cancelled(attempt->m_cancellable) )
    {
        g_object_unref(connection);
        connection = nullptr;
    }
    if ( connection )
    {
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        attempt->m_connection = connection;
    }
    Connected connected = std::move(attempt->m_connected);
    connected(connection);
}
