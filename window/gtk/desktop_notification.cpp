/*
 * Sends one notification as a chain of asynchronous steps on a BusAttempt: connect to the session
 * bus, call Notify, discard the reply. The chain ends either without a connection or with the
 * call's outcome, and both ends call Finish(), which frees the attempt.
 */
#include "window/gtk/desktop_notification.h"

#include "window/gtk/bus_attempt.h"

namespace
{

void OnNotified(GObject* source, GAsyncResult* result, gpointer data)
{
    // Null after an error or a timeout, which is ignored; the attempt is finished all the same.
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if ( reply )
        g_variant_unref(reply);
    static_cast<BusAttempt*>(data)->Finish();
}

} // namespace

void NotifyDesktop(const wxString& summary, const wxString& body)
{
    const wxScopedCharBuffer summaryText = summary.utf8_str();
    const wxScopedCharBuffer bodyText = body.utf8_str();
    // Copies for the lambda, which runs after this function has returned.
    const std::string title(summaryText.data()), text(bodyText.data());
    BusAttempt* attempt = new BusAttempt;
    attempt->Connect(G_BUS_TYPE_SESSION, [attempt, title, text](GDBusConnection* connection) {
        if ( !connection )
        {
            attempt->Finish();
            return;
        }
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
        // The desktop files the notification under the program's entry, by
        // its desktop file's id.
        g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                              g_variant_new_string("io.github.reelpress.Reelpress"));
        // The id 0 asks for a new notification instead of replacing one, the null stands for an
        // empty list of actions, and -1 leaves the display time to the service.
        g_dbus_connection_call(
            connection, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications", "Notify",
            g_variant_new("(susssasa{sv}i)", "Reelpress", 0u, "reelpress", title.c_str(),
                          text.c_str(), nullptr, &hints, -1),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, attempt->Cancellable(),
            &OnNotified, attempt);
    });
}
