#include "UpdateCommands.h"

#include "program/CommandHost.h"
#include "update/UpdateCheck.h"

void installUpdateCommands(CommandHost &host)
{
    host.setCommandHandler(QStringLiteral("CheckforUpdate1"), [&host] { UpdateCheck(host).checkCommand(); });
}

void runStartupUpdateCheck(CommandHost &host)
{
    UpdateCheck(host).startupCheck();
}
