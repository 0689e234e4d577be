#include "window/gtk/sleep_inhibitor.h"

#include "window/gtk/bus_attempt.h"
#include "window/gtk/bus_threads.h"

#include <gio/gunixfdlist.h>
#include <wx/translation.h>

#include <unistd.h>

namespace
{

const char* const WHO = "Reelpress";
const char* const WHY = wxTRANSLATE("Converting video clips");

// The portal's flag for "suspending".
const guint32 PORTAL_SUSPEND = 4;

} // namespace

struct SleepInhibitor::Impl
{
    // logind's lock: as long as this descriptor is open.
    int fd = -1;
    // The portal's lock: as long as this connection is open, or until its
    // request is closed.
    GDBusConnection* portal = nullptr;
    gchar* portalRequest = nullptr;
    // The exchange under way, if any. Its callbacks find the owner through
    // Request, which Release() cuts off.
    struct Request* pending = nullptr;
    Refused refused;

    void AskLogind(struct Request* request);
    void AskPortal(struct Request* request);
    void Refuse(struct Request* request);
};

// One Hold(), from the first question to the answer that settles it.
struct Request
{
    SleepInhibitor::Impl* owner;
    BusAttempt* attempt;
};

namespace
{

void OnLogindAnswer(GObject* source, GAsyncResult* result, gpointer data)
{
    Request* request = static_cast<Request*>(data);
    GUnixFDList* fds = nullptr;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_finish(
        G_DBUS_CONNECTION(source), &fds, result, &error);
    int fd = -1;
    if ( reply )
    {
        gint32 handle = -1;
        g_variant_get(reply, "(h)", &handle);
        // A copy of the descriptor, closed on exec: ffmpeg does not hold it.
        if ( fds )
            fd = g_unix_fd_list_get(fds, handle, nullptr);
        g_variant_unref(reply);
    }
    if ( fds )
        g_object_unref(fds);
    if ( error )
        g_error_free(error);

    SleepInhibitor::Impl* owner = request->owner;
    if ( !owner )
    {
        // Released meanwhile: the lock goes at once.
        if ( fd >= 0 )
            close(fd);
        request->attempt->Finish();
        delete request;
        return;
    }
    if ( fd < 0 )
    {
        owner->AskPortal(request);
        return;
    }
    owner->fd = fd;
    owner->pending = nullptr;
    // The lock is the descriptor's; the connection is not needed for it.
    request->attempt->Finish();
    delete request;
}

void OnPortalAnswer(GObject* source, GAsyncResult* result, gpointer data)
{
    Request* request = static_cast<Request*>(data);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    gchar* handle = nullptr;
    if ( reply )
    {
        g_variant_get(reply, "(o)", &handle);
        g_variant_unref(reply);
    }
    if ( error )
        g_error_free(error);

    SleepInhibitor::Impl* owner = request->owner;
    if ( !owner || !handle )
    {
        g_free(handle);
        // Closing the connection ends an inhibition granted meanwhile.
        if ( owner )
            owner->Refuse(request);
        else
        {
            request->attempt->Finish();
            delete request;
        }
        return;
    }
    owner->portal = request->attempt->TakeConnection();
    owner->portalRequest = handle;
    owner->pending = nullptr;
    request->attempt->Finish();
    delete request;
}

void OnRequestClosed(GObject* source, GAsyncResult* result, gpointer)
{
    GDBusConnection* connection = G_DBUS_CONNECTION(source);
    GVariant* reply = g_dbus_connection_call_finish(connection, result, nullptr);
    if ( reply )
        g_variant_unref(reply);
    g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
    g_object_unref(connection);
}

} // namespace

void SleepInhibitor::Impl::AskLogind(Request* request)
{
    request->attempt->Connect(G_BUS_TYPE_SYSTEM, [this, request](GDBusConnection* connection) {
        if ( !request->owner )
        {
            request->attempt->Finish();
            delete request;
            return;
        }
        if ( !connection )
        {
            AskPortal(request);
            return;
        }
        g_dbus_connection_call_with_unix_fd_list(
            connection, "org.freedesktop.login1", "/org/freedesktop/login1",
            "org.freedesktop.login1.Manager", "Inhibit",
            g_variant_new("(ssss)", "sleep", WHO,
                          static_cast<const char*>(wxGetTranslation(WHY).utf8_str()), "block"), G_VARIANT_TYPE("(h)"),
            G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, nullptr, request->attempt->Cancellable(),
            &OnLogindAnswer, request);
    });
}

void SleepInhibitor::Impl::AskPortal(Request* request)
{
    // A new attempt, with a time limit of its own.
    request->attempt->Finish();
    request->attempt = new BusAttempt;
    request->attempt->Connect(G_BUS_TYPE_SESSION, [this, request](GDBusConnection* connection) {
        if ( !request->owner )
        {
            request->attempt->Finish();
            delete request;
            return;
        }
        if ( !connection )
        {
            Refuse(request);
            return;
        }
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(wxGetTranslation(WHY).utf8_str()));
        g_dbus_connection_call(
            connection, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
            "org.freedesktop.portal.Inhibit", "Inhibit",
            g_variant_new("(sua{sv})", "", PORTAL_SUSPEND, &options), G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, request->attempt->Cancellable(),
            &OnPortalAnswer, request);
    });
}

void SleepInhibitor::Impl::Refuse(Request* request)
{
    pending = nullptr;
    request->attempt->Finish();
    delete request;
    Refused tell = refused;
    if ( tell )
        tell();
}

SleepInhibitor::SleepInhibitor()
    : m_impl(new Impl)
{
    // While the program has processes to spare: during a run the threads
    // its answers need may not be had.
    PrepareBusThreads();
}

SleepInhibitor::~SleepInhibitor()
{
    Release();
}

void SleepInhibitor::Hold(Refused refused)
{
    Impl& impl = *m_impl;
    if ( impl.fd >= 0 || impl.portal || impl.pending )
        return;
    impl.refused = std::move(refused);
    Request* request = new Request{ &impl, new BusAttempt };
    impl.pending = request;
    impl.AskLogind(request);
}

void SleepInhibitor::Release()
{
    Impl& impl = *m_impl;
    if ( impl.pending )
    {
        // Its answer, when it comes, finds nobody and gives the lock back.
        impl.pending->owner = nullptr;
        impl.pending->attempt->Cancel();
        impl.pending = nullptr;
    }
    if ( impl.fd >= 0 )
    {
        close(impl.fd);
        impl.fd = -1;
    }
    if ( impl.portal )
    {
        // The connection closes once the request is, whatever the answer.
        g_dbus_connection_call(impl.portal, "org.freedesktop.portal.Desktop", impl.portalRequest,
                               "org.freedesktop.portal.Request", "Close", nullptr, nullptr,
                               G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, nullptr, &OnRequestClosed,
                               nullptr);
        impl.portal = nullptr;
        g_free(impl.portalRequest);
        impl.portalRequest = nullptr;
    }
}

bool SleepInhibitor::Held() const
{
    return m_impl->fd >= 0 || m_impl->portal;
}
