#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// The start-up notice that no reporting period holds today's date: the text, "Don't show again", and the
// choice between opening the Reporting Calendar and closing.
class TCalendarNoticeForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalendarNoticeForm(const QString &text, QWidget *parent = nullptr);

    bool dontShowAgain() const;
    // Whether the user asked for the Reporting Calendar.
    bool calendarChosen() const { return m_calendarChosen; }
    QCheckBox *dontShowAgainBox() const { return m_dontShowAgain; }

private:
    QLabel *m_text = nullptr;
    QCheckBox *m_dontShowAgain = nullptr;
    bool m_calendarChosen = false;
};
