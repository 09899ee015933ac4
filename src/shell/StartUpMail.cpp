#include "StartUpMail.h"

#include "MailAccount.h"

// The logged-in user's outgoing-mail account: read from Email, or carried
// over from an older INI section into Email.
void LoadUserMailAccount() { MailAccountStartUp(); }
