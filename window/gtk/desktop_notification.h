#ifndef REELPRESS_WINDOW_GTK_DESKTOP_NOTIFICATION_H
#define REELPRESS_WINDOW_GTK_DESKTOP_NOTIFICATION_H

#include <wx/string.h>

// Shows a notification on the desktop through the freedesktop.org
// notification service (org.freedesktop.Notifications on the session bus
// that DBUS_SESSION_BUS_ADDRESS names, or the usual one), in the program's
// name and with its icon. Nothing waits for it: where no service answers
// within a short time, nothing is shown and nothing else happens.
//
// Not wxNotificationMessage: Debian's wxGTK sends it through libnotify,
// which waits up to 25 seconds for an answer and ties itself to GIO's
// shared session connection, which ends the program should that bus go.
void NotifyDesktop(const wxString& summary, const wxString& body);

#endif
