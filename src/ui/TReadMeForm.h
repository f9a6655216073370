#pragma once

#include <QDialog>

class QCheckBox;
class QTextEdit;
class TOptData;

// The notice window shown after the splash: the program folder's notice file, read-only, and a way to stop
// it from coming back.
class TReadMeForm : public QDialog {
    Q_OBJECT
public:
    static const QString NoticeFileName; // "Notice.rtf" in the program folder

    TReadMeForm(TOptData &options, const QString &settingsPath, QWidget *parent = nullptr);

    // Shows a notice file; a rich-text file shows its text.
    void loadFile(const QString &path);
    QString text() const;

public slots:
    // ShowNotice becomes the opposite of "Don't Show Again", is written to the settings file at once, and the
    // window goes away.
    void closeClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TOptData &m_options;
    QString m_settingsPath;
    QTextEdit *m_text = nullptr;
    QCheckBox *m_dontShowAgain = nullptr;
};
