/*
 * Registers the Filing History command. Its handler builds the history window under a wait cursor,
 * reports a QelError raised while building it through the host, and otherwise runs the window
 * modally.
 */
#include "FilingCommands.h"

#include "TFilingHistoryForm.h"

#include "core/CommandId.h"
#include "core/QelError.h"
#include "program/CommandHost.h"
#include "ui/WaitCursor.h"

#include <memory>

void installFilingCommands(CommandHost &host)
{
    host.setCommandHandler(CommandId::FilingHistory, [&host] {
        std::unique_ptr<TFilingHistoryForm> form;
        try {
            // Reading what changed since each filing runs the report of its period.
            WaitCursor wait;
            form = std::make_unique<TFilingHistoryForm>(host.dm(), host.window());
        } catch (const QelError &e) {
            host.handleException(e.text());
            return;
        }
        // exec runs after the try block has ended, so the wait cursor covers only the building of
        // the window.
        form->exec();
    });
}
