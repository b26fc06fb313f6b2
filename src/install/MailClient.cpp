#include "MailClient.h"

void RegisterMailClient(const SetupContext&, const char*, const char*) {}
