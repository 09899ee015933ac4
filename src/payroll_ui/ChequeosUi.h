#pragma once
// Checks of the copy-previous-month buttons that need the user's privileges.

// True when the copy may go on: the user sees the private roll, or the open
// company has no active private-roll employee (else a notice and False).
bool ChkCopiaMesPriv();
