#pragma once
// Start-up step after the login: the logged-in user's outgoing-mail account
// (MailAccountAct) from table Email, or moved there once from the user INI
// section "<user>-email". Filled in by the mail subsystem.
void LoadUserMailAccount();
