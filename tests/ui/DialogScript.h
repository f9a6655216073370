#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <functional>

// Plays the user in front of the modal screens a command opens: each step runs once on the next screen that
// becomes modal, from inside its event loop. A screen that opens with no step left, or stays open after its step,
// is rejected and counted, so that a test fails instead of waiting for ever.
class DialogScript : public QObject {
public:
    using Step = std::function<void(QDialog *dialog)>;

    DialogScript()
    {
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &DialogScript::poll);
        m_timer.start();
    }

    DialogScript &then(Step step)
    {
        m_steps.enqueue(std::move(step));
        return *this;
    }
    // The class names of the screens met, in order.
    const QStringList &seen() const { return m_seen; }
    int unexpected() const { return m_unexpected; }
    int pending() const { return int(m_steps.size()); }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog == m_last) {
            if (dialog == m_leftOpen) {
                ++m_unexpected;
                m_leftOpen = nullptr;
                dialog->done(QDialog::Rejected);
            }
            return;
        }
        m_last = dialog;
        m_seen << QString::fromLatin1(dialog->metaObject()->className());
        if (m_steps.isEmpty()) {
            ++m_unexpected;
            dialog->done(QDialog::Rejected);
            return;
        }
        const Step step = m_steps.dequeue();
        step(dialog);
        if (dialog->isVisible())
            m_leftOpen = dialog;
    }

    QTimer m_timer;
    QQueue<Step> m_steps;
    QPointer<QDialog> m_last;
    QPointer<QDialog> m_leftOpen;
    QStringList m_seen;
    int m_unexpected = 0;
};
