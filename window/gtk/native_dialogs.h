#ifndef REELPRESS_WINDOW_GTK_NATIVE_DIALOGS_H
#define REELPRESS_WINDOW_GTK_NATIVE_DIALOGS_H

class wxDialog;

// Ends a message dialog that GTK runs itself (gtk_dialog_run): its
// ShowModal() then returns answer, wxID_NO or wxID_CANCEL. EndModal() does
// not reach such a dialog; the toolkit only asserts.
void EndNativeDialog(wxDialog* dialog, int answer);

// Closes the desktop's About dialog, which holds nothing up and so stays
// open after its window is gone unless it is closed.
void CloseAboutBox();

#endif
