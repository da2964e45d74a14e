#pragma once

class QDialog;

// Runs a modal dialog and, once it is gone, gives the keys back to the
// window that had them before it, as a window manager would; without one (a
// bare X server, some kiosk sessions) they would go nowhere, and the next
// key typed would be lost. Returns what the dialog's exec() returned.
int execGivingKeysBack(QDialog& dialog);
