#include "TQelApplication.h"

#include "core/Interrupted.h"
#include "core/QelError.h"
#include "ui/DialogPlacer.h"

TQelApplication::TQelApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installEventFilter(new DialogPlacer(this));
}

bool TQelApplication::notify(QObject *receiver, QEvent *event)
{
    return guarded([&] { return QApplication::notify(receiver, event); }, m_handler);
}

bool TQelApplication::guarded(const std::function<bool()> &call, const ExceptionHandler &handler)
{
    try {
        return call();
    } catch (const Interrupted &) {
        // A long job stopped at the system's request to end the program; the shutdown itself follows on the event
        // loop, with nothing to report.
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        if (handler)
            handler(text);
        else
            qWarning("App Exception: %s", qPrintable(text));
    }
    return false;
}

QString TQelApplication::exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QelError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}
