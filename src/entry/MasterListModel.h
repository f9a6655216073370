#pragma once

#include "ledger/Accounts.h"
#include "ledger/Currency.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

class Tdm;

// The masters a settlement screen lists (bills, taken-over debts, loans) with the sums of their linked rows and
// the resulting balance, one row per master of the current committee. Columns: "Date", "Name", "Amount", one
// column per sum, then "Balance".
class MasterListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Name, Amount, FirstSum };

    // One sum over the rows linked to a master. The statement binds :FILERID and :TRANSID, and the pair as
    // :DEBITACCOUNTID and :CREDITACCOUNTID where it names them; an empty sum is 0.
    struct Sum {
        QString title;
        QString statement;
        AccountPair pair;
        int sign = -1; // +1 adds the sum to the balance, -1 takes it off
    };
    enum class Shown { All, PositiveBalance, NonZeroBalance };
    struct Spec {
        // Binds :FILERID (in any letter case), and the listed pair where the statement names it. Its columns
        // are read by name: TRANSID, NAMEID, NAME, AMOUNT, TRANSDATE, and TRANSMEMO where selected.
        QString statement;
        AccountPair listed;
        QList<Sum> sums;
        Shown shown = Shown::All;
    };

    struct Row {
        int transId = 0;
        int nameId = 0;
        QString name;
        QDate date;
        Currency amount;
        QString memo;
        QList<Currency> sums;
        Currency balance;
    };

    MasterListModel(Tdm &dm, Spec spec, QObject *parent = nullptr);

    const Spec &spec() const { return m_spec; }
    // Reads the masters and their sums again. Throws QelError; the rows shown stay as they were then.
    void reload();
    const QList<Row> &rows() const { return m_rows; }
    // The row of a master, or -1.
    int rowOf(int transId) const;
    int sumColumn(int sum) const { return FirstSum + sum; }
    int balanceColumn() const { return FirstSum + int(m_spec.sums.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Dates "mm/dd/yyyy", money "$,0.00".
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool shows(const Row &row) const;

    Tdm &m_dm;
    Spec m_spec;
    QList<Row> m_rows;
};
