/*
 * Appends an Entry, tagged with the kind of call, for each prompt made through the Prompts
 * interface. ask and the two file choosers take their replies in order from queues the test fills
 * beforehand. messages, questions and count filter that one log. Progress texts go to separate
 * lists, and clear resets everything except the cancelled flag.
 */
#include "ScriptedPrompts.h"

void ScriptedPrompts::message(Kind kind, const QString &text, const QString &title)
{
    m_entries.append({QStringLiteral("message"), kind, text, title, QString()});
}

Prompts::Button ScriptedPrompts::ask(Kind kind, const QString &text, Buttons, const QString &title)
{
    m_entries.append({QStringLiteral("ask"), kind, text, title, QString()});
    // When the answers run out, the reply is Cancel and the miss is counted, so a test can check
    // unansweredQuestions() == 0.
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return Cancel;
    }
    return m_answers.dequeue();
}

QString ScriptedPrompts::saveFileName(const QString &caption, const QString &suggested, const QString &)
{
    m_entries.append({QStringLiteral("save"), Kind::Information, caption, QString(), suggested});
    // Save and open share one queue of names, and an empty queue gives an empty name. The offered
    // name goes into the entry's suggested field.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedPrompts::openFileName(const QString &caption, const QString &directory, const QString &)
{
    m_entries.append({QStringLiteral("open"), Kind::Information, caption, QString(), directory});
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

void ScriptedPrompts::progress(const QString &text, int, int)
{
    // Each text is stored with the caption in force at that moment, so both lists stay the same
    // length. value and maximum are ignored.
    m_progress.append(text);
    m_progressCaptions.append(m_progressCaption);
}

void ScriptedPrompts::beep()
{
    m_entries.append({QStringLiteral("beep"), Kind::Information, QString(), QString(), QString()});
}

void ScriptedPrompts::twoTones()
{
    m_entries.append({QStringLiteral("twoTones"), Kind::Information, QString(), QString(), QString()});
}

QStringList ScriptedPrompts::messages() const
{
    QStringList list;
    for (const Entry &e : m_entries)
        if (e.what == QLatin1String("message"))
            list << e.text;
    return list;
}

QStringList ScriptedPrompts::questions() const
{
    QStringList list;
    for (const Entry &e : m_entries)
        if (e.what == QLatin1String("ask"))
            list << e.text;
    return list;
}

int ScriptedPrompts::count(const QString &what) const
{
    int n = 0;
    for (const Entry &e : m_entries)
        n += e.what == what;
    return n;
}

// m_cancel is left as it was and must be reset with setCancelled.
void ScriptedPrompts::clear()
{
    m_entries.clear();
    m_progress.clear();
    m_progressCaptions.clear();
    m_progressCaption.clear();
    m_answers.clear();
    m_files.clear();
    m_unanswered = 0;
}
