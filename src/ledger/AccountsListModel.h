#pragma once

#include "core/Currency.h"

#include <QAbstractTableModel>
#include <QList>
#include <optional>

class DataModule;

// The chart of accounts with each account's balance for the current committee. Accounts whose type is
// not a balance-sheet type carry no balance.
class AccountsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Name, Type, Balance, ColumnCount };
    enum Role { AccountIdRole = Qt::UserRole + 1 };
    enum class SortOrder {
        AccountID_ASC,
        AccountID_DSC,
        AccountName_ASC,
        AccountName_DSC,
        AccountType_ASC,
        AccountType_DSC
    };

    struct Row {
        int accountId = 0;
        QString name;
        int typeId = 0;
        QString type;
        std::optional<Currency> balance; // none when the type is not a balance-sheet type
    };

    explicit AccountsListModel(DataModule &dm, QObject *parent = nullptr);

    // Reads the accounts and the committee's totals again. Throws QelError.
    void reload();
    void setSortOrder(SortOrder order);
    SortOrder sortOrder() const { return m_order; }
    const QList<Row> &rows() const { return m_rows; }
    int rowOf(int accountId) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "001" for account 1: at least three digits.
    static QString accountNumberText(int accountId);

private:
    void sortRows();

    DataModule &m_dm;
    QList<Row> m_rows;
    SortOrder m_order = SortOrder::AccountID_ASC;
};
