#include "UpdateCommands.h"

#include "UpdateSteps.h"

#include "program/CommandHost.h"

void installUpdateCommands(CommandHost &host)
{
    host.setCommandHandler(QStringLiteral("CheckforUpdate1"), [&host] { UpdateSteps(host).checkCommand(); });
}

void runStartupUpdateCheck(CommandHost &host)
{
    UpdateSteps(host).startupCheck();
}

bool askUpdateBeforeReport(CommandHost &host)
{
    return UpdateSteps(host).askBeforeReport();
}
