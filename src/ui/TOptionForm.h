#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class DataModule;

// The Preferences screen: five pages over the settings object. OK copies the controls into it; nothing is
// written to the file until the program ends.
class TOptionForm : public QDialog {
    Q_OBJECT
public:
    static const QString DefaultPrinterEntry; // "<Default Printer>"

    explicit TOptionForm(DataModule &dm, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *checkBox(QWidget *page, const char *objectName, const QString &caption, bool checked);

    DataModule &m_dm;
    QStringList m_printers;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_statusInfo = nullptr;
    QCheckBox *m_showBalancesInLedger = nullptr;
    QCheckBox *m_showBalancesInAccounts = nullptr;
    QCheckBox *m_sounds = nullptr;
    QComboBox *m_printer = nullptr;
    QCheckBox *m_showSplash = nullptr;
    QCheckBox *m_restoreWindows = nullptr;
    QCheckBox *m_disableLimitWarning = nullptr;
    QCheckBox *m_disablePeriodCheck = nullptr;
    QCheckBox *m_disableLimitViolationsCheck = nullptr;
    QLineEdit *m_filingUrl = nullptr;
};
