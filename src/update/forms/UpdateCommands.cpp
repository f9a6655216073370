/*
 * Gives the window three entry points; each one builds a fresh UpdateSteps on the host and runs
 * one flow.
 */
#include "UpdateCommands.h"

#include "UpdateSteps.h"

#include "core/CommandId.h"
#include "program/CommandHost.h"

void installUpdateCommands(CommandHost &host)
{
    // The handler captures host by reference, so the host must outlive the command.
    host.setCommandHandler(CommandId::CheckForUpdate, [&host] { UpdateSteps(host).checkCommand(); });
}

void runStartupUpdateCheck(CommandHost &host)
{
    UpdateSteps(host).startupCheck();
}

bool askUpdateBeforeReport(CommandHost &host)
{
    return UpdateSteps(host).askBeforeReport();
}
