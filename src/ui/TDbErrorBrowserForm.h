#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// Shows the parts of a multi-part database engine error one at a time.
class TDbErrorBrowserForm : public QDialog {
    Q_OBJECT
public:
    struct ErrorPart {
        QString message;
        int category = 0;
        int errorCode = 0;
        int subCode = 0;
        int nativeCode = 0;
    };

    explicit TDbErrorBrowserForm(const QList<ErrorPart> &parts, QWidget *parent = nullptr);

    int index() const { return m_index; }
    // "Code( category; error code; sub-code; native error code)".
    static QString codeText(const ErrorPart &part);

public slots:
    void previous();
    void next();

private:
    void showPart();

    QList<ErrorPart> m_parts;
    int m_index = 0;
    QLabel *m_position = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_code = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
};
