#pragma once

#include "core/Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>

// Prompts for tests: records everything said and answers questions and file choosers from queues.
// A question with no queued answer fails the test (it returns Cancel and records the question).
class ScriptedPrompts : public Prompts {
public:
    struct Entry {
        QString what; // "message", "ask", "save", "open", "beep", "twoTones"
        Kind kind = Kind::Information;
        QString text;
        QString title;
        QString suggested; // file choosers: the name or folder offered
    };

    void message(Kind kind, const QString &text, const QString &title = QString()) override;
    Button ask(Kind kind, const QString &text, Buttons buttons, const QString &title = QString()) override;
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &directory, const QString &filter) override;
    void progress(const QString &text, int value, int maximum) override;
    void hideProgress() override { m_progressCaption.clear(); }
    void setProgressCaption(const QString &caption) override { m_progressCaption = caption; }
    bool cancelled() override { return m_cancel; }
    void beep() override;
    void twoTones() override;

    void queueAnswer(Button button) { m_answers.enqueue(button); }
    void queueFileName(const QString &name) { m_files.enqueue(name); }
    void setCancelled(bool on) { m_cancel = on; }

    const QList<Entry> &entries() const { return m_entries; }
    // The texts of the messages (not questions) in order.
    QStringList messages() const;
    QStringList questions() const;
    QStringList progressTexts() const { return m_progress; }
    // The caption set when each progress text was shown (empty: none, the window reads "Status").
    QStringList progressCaptions() const { return m_progressCaptions; }
    int count(const QString &what) const;
    int unansweredQuestions() const { return m_unanswered; }
    void clear();

private:
    QList<Entry> m_entries;
    QQueue<Button> m_answers;
    QQueue<QString> m_files;
    QStringList m_progress;
    QStringList m_progressCaptions;
    QString m_progressCaption;
    bool m_cancel = false;
    int m_unanswered = 0;
};
