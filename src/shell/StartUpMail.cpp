#include "StartUpMail.h"

// The mail subsystem loads MailAccountAct here (LoadMailAccount,
// LoadMailCfgIni, SaveMailAccount); until it lands there is no account.
void LoadUserMailAccount() {}
