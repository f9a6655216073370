/*
 * Files a report electronically from the command line. runWithReport takes the user from --user
 * and the password from the first line of --password-file or standard input. When the report run
 * asks for it, the limit check runs first. ElectronicFiling then runs, with its status lines
 * streamed to standard output. The outcome maps to ExitOk with the receipt printed,
 * ExitProblemFound for a refused filing, and ExitFailure otherwise.
 */
#include "FileCommand.h"

#include "core/ShutdownSignals.h"
#include "filing/ElectronicFiling.h"
#include "periods/LimitScan.h"
#include "program/Tdm.h"
#include "reports/ReportRun.h"

#include <QFile>
#include <cstdio>

namespace {
// The first line of the password file or of standard input, without its line break.
std::optional<QString> readPassword(const QString &path, CommandContext &context)
{
    QFile file;
    // The comma expression sets the file name and then opens it. An empty path opens standard
    // input instead.
    const bool opened = path.isEmpty() ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        context.err << "qel file: cannot read the password: " << file.errorString() << '\n';
        return std::nullopt;
    }
    QByteArray line = file.readLine();
    // Only the first line is read. Trailing \n and \r are stripped, so "pw\r\n" gives "pw"; other
    // whitespace stays part of the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// The check before filing, in the report's cycle: its violations are printed; filing goes on.
void checkLimits(Tdm &dm, const TQelReport &report, CommandContext &context)
{
    // The scan uses the report's cycle rather than the settings' current one, in CloseWhenClean
    // mode. Lines of other kinds are dropped and the scan's result is not used.
    LimitScan scan(dm, LimitScan::Mode::CloseWhenClean, report.cycle());
    scan.setLineHandler([&context](const LimitScan::Line &line) {
        if (line.kind == LimitScan::LineKind::Violation)
            context.out << line.text << '\n';
    });
    scan.run();
}
} // namespace

FileCommand::FileCommand()
{
    addOption({QStringLiteral("user"), QStringLiteral("Filing user name."), QStringLiteral("U")});
    addOption({QStringLiteral("password-file"),
               QStringLiteral("File whose first line is the filing password (else standard input)."),
               QStringLiteral("PATH")});
}

int FileCommand::runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context)
{
    const QString user = parser.value(QStringLiteral("user"));
    if (user.isEmpty()) {
        context.err << "qel file: --user U is required\n";
        return ExitFailure;
    }
    const std::optional<QString> password = readPassword(parser.value(QStringLiteral("password-file")), context);
    if (!password)
        return ExitFailure;
    // An empty first line, including empty standard input, is refused before anything is sent.
    if (password->isEmpty()) {
        context.err << "qel file: the password is empty\n";
        return ExitFailure;
    }
    TQelReport &report = run.report();
    Tdm &dm = report.dm();
    // The decision whether to check limits first belongs to the report run and its request, not to
    // an option here.
    if (run.limitCheckComesFirst(run.request()))
        checkLimits(dm, report, context);
    const ElectronicFiling::Request request =
        ElectronicFiling::Request::forReport(report, run.isCustom(), user, *password);
    ElectronicFiling filing(dm, report, request);
    // Each status line is flushed at once, so progress shows while the upload runs.
    filing.setStatusHandler([&context](const QString &line) {
        context.out << line << '\n';
        context.out.flush();
    });
    const ElectronicFiling::Outcome outcome = filing.run();
    // A request to end the program stopped the upload: "Interrupted" and 128 + the signal's number.
    ShutdownSignals::checkpoint();
    // Failed, and any outcome the switch does not list, fall through to ExitFailure.
    switch (outcome) {
    case ElectronicFiling::Outcome::Accepted:
        context.out << filing.receipt() << '\n';
        return ExitOk;
    case ElectronicFiling::Outcome::Refused:
        return ExitProblemFound;
    case ElectronicFiling::Outcome::Failed:
        break;
    }
    return ExitFailure;
}
