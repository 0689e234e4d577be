#ifndef REELPRESS_WINDOW_OPEN_DIALOGS_H
#define REELPRESS_WINDOW_OPEN_DIALOGS_H

#include <functional>

// The program's modal dialogs while they are open: its questions, the file
// and folder dialogs, whoever shows them (the toolkit tells a hook of each
// ShowModal()). A quit ends them first: a window destroyed under a dialog's
// own event loop leaves the dialog on the screen, and the handler that
// waits for its answer, with its timers, runs on in a window that is gone.
void WatchDialogs();

// Ends every open dialog as No (a question) or Cancel (the file and folder
// dialogs) ends it, and closes the About box. Until DeclineDialogs(false),
// a dialog about to open is answered that way at once, unseen.
void EndOpenDialogs();
void DeclineDialogs(bool decline);

bool DialogOpen();

// Calls then from the event loop once no modal dialog is open, at once
// when none is.
void AfterOpenDialogs(std::function<void()> then);

#endif
