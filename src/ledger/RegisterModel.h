#pragma once

#include "core/Currency.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <optional>

class DataModule;

// The rows of one account's register for the current committee, in (TRANSDATE, TRANSID) order: the
// name, the other account, the amount on its increase or decrease side, the running balance of the whole
// account at that row, and the account's ending balance. A name filter hides rows without changing any
// balance.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Name, Increase, Decrease, Balance, RefNo, Account, Memo, ColumnCount };
    enum Role { TransIdRole = Qt::UserRole + 1, NegativeRole };

    struct Row {
        int transId = 0;
        QDate date;
        QString name;
        QString refNo;
        QString otherAccount;
        QString memo;
        int source = 0;
        int destination = 0;
        std::optional<Currency> increase;
        std::optional<Currency> decrease;
        Currency balance;
    };

    RegisterModel(DataModule &dm, int accountId, QObject *parent = nullptr);

    int accountId() const { return m_accountId; }
    int accountTypeId() const { return m_accountTypeId; }
    QString caption() const { return m_caption; }
    QString increaseCaption() const { return m_increaseCaption; }
    QString decreaseCaption() const { return m_decreaseCaption; }

    // Reads the rows again and recomputes the balances. Throws QelError.
    void reload();
    // Name='text' without regard to case; a trailing "*" matches any continuation. Empty shows all.
    void setNameFilter(const QString &text);
    QString nameFilter() const { return m_nameFilter; }
    // "(Name='text')", or empty without a filter.
    QString filterText() const;

    const QList<Row> &rows() const { return m_visible; }
    Currency endingBalance() const { return m_endingBalance; }
    // The visible row of a transaction, or -1.
    int rowOf(int transId) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Whether a name passes a filter text as the register applies it.
    static bool nameMatches(const QString &name, const QString &filter);

private:
    void applyFilter();

    DataModule &m_dm;
    int m_accountId;
    int m_accountTypeId = 0;
    QString m_caption;
    QString m_increaseCaption;
    QString m_decreaseCaption;
    QString m_nameFilter;
    QList<Row> m_all;
    QList<Row> m_visible;
    Currency m_endingBalance;
};
