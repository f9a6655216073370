#include "SystemShutdown.h"

#include "TMainForm.h"

#include "core/DataModule.h"
#include "core/ShutdownSignals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

SystemShutdown::SystemShutdown(TMainForm &form, ShutdownSignals &shutdownSignals) : m_form(form)
{
    connect(&shutdownSignals, &ShutdownSignals::requested, this, &SystemShutdown::begin);
    if (const int early = ShutdownSignals::received())
        QTimer::singleShot(0, this, [this, early] { begin(early); });
}

void SystemShutdown::begin(int signalNumber)
{
    if (m_signal)
        return;
    m_signal = signalNumber;
    m_form.dm().writeLog(
        QStringLiteral("Closing at the system's request (%1).").arg(ShutdownSignals::name(signalNumber)));
    qApp->installEventFilter(this);
    dismissDialogs();
    // The dismissed dialogs' event loops end once this returns; the window closes after them.
    QTimer::singleShot(0, this, &SystemShutdown::closeWhenUnwound);
}

bool SystemShutdown::hasUnsavedTyping(const QWidget *window)
{
    if (window->isWindowModified())
        return true;
    for (const QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (edit->isModified() && !edit->isReadOnly() && !edit->text().isEmpty())
            return true;
    for (const QTextEdit *edit : window->findChildren<QTextEdit *>())
        if (edit->document()->isModified() && !edit->isReadOnly())
            return true;
    for (const QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>())
        if (edit->document()->isModified() && !edit->isReadOnly())
            return true;
    return false;
}

bool SystemShutdown::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow()) {
            // Dismissed from its own event loop: a dialog closed before exec() enters it would wait there.
            QPointer<QDialog> shown(dialog);
            QMetaObject::invokeMethod(
                this,
                [this, shown] {
                    if (shown && shown->isVisible())
                        dismiss(shown);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void SystemShutdown::dismissDialogs()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // Innermost first: each modal dialog's event loop ends when it is dismissed.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dismiss(dialog);
        else
            modal->hide();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dismiss(dialog);
}

void SystemShutdown::dismiss(QDialog *dialog)
{
    if (hasUnsavedTyping(dialog))
        m_form.dm().writeLog(QStringLiteral("Unsaved entry discarded at the system's request: \"%1\" (%2).")
                                 .arg(dialog->windowTitle(), QString::fromLatin1(dialog->metaObject()->className())));
    // done() rather than reject(): screens ask before they drop typing when the user cancels.
    dialog->done(QDialog::Rejected);
}

void SystemShutdown::closeWhenUnwound()
{
    dismissDialogs();
    // Only from the program's own event loop: inside a dialog's loop the dialog's caller is still at work, and
    // before the loop runs (a request during start-up, or inside a start-up check's loop) there is no loop yet to
    // end.
    if (!m_mainLoopStarted || QThread::currentThread()->loopLevel() != 1) {
        QTimer::singleShot(10, this, &SystemShutdown::closeWhenUnwound);
        return;
    }
    m_form.closeWithoutQuestions();
    emit closed();
    QCoreApplication::quit();
}
