/*
 * Answers prompts with no user present: messages become lines on standard error, questions use the
 * preset answer, and file choosers always throw.
 */
#include "NonInteractivePrompts.h"

#include "QelError.h"

void NonInteractivePrompts::message(Kind, const QString &text, const QString &)
{
    QString line = text;
    // Carriage returns become newlines so every part of the message prints on its own line.
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_err << line << Qt::endl;
}

Prompts::Button NonInteractivePrompts::ask(Kind, const QString &text, Buttons buttons, const QString &)
{
    // The preset answer counts only when the question offers it: --yes against Ok|Cancel still
    // throws.
    if (m_answer && (buttons & *m_answer))
        return *m_answer;
    QString question = text;
    question.replace(QLatin1Char('\r'), QLatin1Char(' '));
    throw QelError(QStringLiteral("A question needs an answer (give --yes or --no): ") + question);
}

QString NonInteractivePrompts::saveFileName(const QString &caption, const QString &, const QString &)
{
    throw QelError(QStringLiteral("A file name is needed: ") + caption);
}

QString NonInteractivePrompts::openFileName(const QString &caption, const QString &, const QString &)
{
    throw QelError(QStringLiteral("A file name is needed: ") + caption);
}
