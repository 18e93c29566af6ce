// The framework's message box: the application's name as caption, owned by
// the window the user is working in.
#pragma once

#include "platform/dialogs/Dialogs.h"

// A box without an icon gets the one its buttons call for: exclamation for
// OK and OK/Cancel, question for Yes/No and Yes/No/Cancel, as the original
// framework does. Returns the button pressed (IDOK, IDYES, ...).
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text is string promptId of the string table.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
