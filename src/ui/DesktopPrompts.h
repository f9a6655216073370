/*
 * Declares the desktop form of Prompts, which shows each prompt as a Qt dialog owned by m_parent
 * and holds the progress form that DesktopPrompts creates on demand. The parent and the progress
 * form are held through QPointer, so either may be destroyed elsewhere without leaving a dangling
 * pointer. setParent may be called at any time, and dialogs opened after it use the new owner.
 */
#pragma once

#include "core/Prompts.h"

#include <QPointer>

class QWidget;
class TStatusForm;

// Prompts as dialogs of the desktop.
class DesktopPrompts : public Prompts {
public:
    explicit DesktopPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    ~DesktopPrompts() override;
    void setParent(QWidget *parent) { m_parent = parent; }

    void message(Kind kind, const QString &text, const QString &title = QString()) override;
    Button ask(Kind kind, const QString &text, Buttons buttons, const QString &title = QString()) override;
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &directory, const QString &filter) override;
    void progress(const QString &text, int value, int maximum) override;
    void hideProgress() override;
    void setProgressCaption(const QString &caption) override;
    bool cancelled() override;
    void beep() override;
    void twoTones() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<TStatusForm> m_progress;
    QString m_progressCaption;
};
