#pragma once

#include "Prompts.h"

#include <QTextStream>
#include <optional>

// Prompts for the command-line companion: messages go to standard error; a question takes the answer
// given on the command line (--yes / --no) and otherwise fails with QelError, naming the question.
class NonInteractivePrompts : public Prompts {
public:
    explicit NonInteractivePrompts(QTextStream &err, std::optional<Button> answer = std::nullopt)
        : m_err(err), m_answer(answer)
    {
    }

    void message(Kind kind, const QString &text, const QString &title = QString()) override;
    Button ask(Kind kind, const QString &text, Buttons buttons, const QString &title = QString()) override;
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &directory, const QString &filter) override;
    void progress(const QString &, int, int) override {}
    void hideProgress() override {}
    void beep() override {}
    void twoTones() override {}

private:
    QTextStream &m_err;
    std::optional<Button> m_answer;
};
