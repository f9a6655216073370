#pragma once

#include "core/Currency.h"
#include "ledger/Accounts.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class Tdm;

// The rows a settlement screen lists (bills, taken-over debts, loans, in-kind contributions, or contributors with
// their totals) with the sums of their linked rows and the resulting balance, for the current committee.
// Columns: "Date" (unless undated), "Name", the amount, one column per shown sum, "Balance", then "Memo" where
// the list shows it.
class MasterListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a column shows.
    enum Column { Date, Name, Amount, SumOf, Balance, Memo };

    // One sum per listed row. The statement binds :FILERID, :TRANSID, :NAMEID and the extra parameters of the
    // list, and the pair as :DEBITACCOUNTID and :CREDITACCOUNTID, where it names them; an empty sum is 0.
    struct Sum {
        QString title;
        QString statement;
        AccountPair pair;
        int sign = -1;     // +1 adds the sum to the balance, -1 takes it off
        bool shown = true; // a column of its own, or only part of the balance
    };
    enum class Shown { All, PositiveBalance, NonZeroBalance };
    struct Setup {
        // Binds :FILERID (in any letter case), the listed pair where the statement names it, and the extra
        // parameters. Its columns are read by name: NAMEID, NAME, the amount column, and TRANSID, TRANSDATE and
        // TRANSMEMO where selected.
        QString statement;
        QString amountField = QStringLiteral("AMOUNT");
        AccountPair listed;
        QList<Sum> sums;
        Shown shown = Shown::All;
        QString amountTitle = QStringLiteral("Amount");
        bool dated = true;        // a "Date" column
        bool memoShown = false;   // a "Memo" column
        bool keyedByName = false; // one row per name: rows are told apart by NAMEID instead of TRANSID
        // Binds :BEGINDATE and :ENDDATE to the window of the current cycle: Committee cycle start through Cycle
        // end.
        bool cycleWindow = false;
        QHash<QString, QVariant> parameters; // more values to bind, keyed by the upper-case name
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

    MasterListModel(Tdm &dm, Setup setup, QObject *parent = nullptr);

    const Setup &setup() const { return m_setup; }
    // Reads the rows and their sums again. Throws QelError; the rows shown stay as they were then.
    void reload();
    const QList<Row> &rows() const { return m_rows; }
    // What tells a row apart from the others: its TRANSID, or its NAMEID on a list of names.
    int keyOf(int row) const;
    // The row of a key, or -1.
    int rowOf(int key) const;
    // The window :BEGINDATE and :ENDDATE were bound to at the last read.
    QDate beginDate() const { return m_beginDate; }
    QDate endDate() const { return m_endDate; }

    // What a column shows.
    Column columnKind(int column) const { return m_columns.at(column).kind; }
    // The column of a kind (of the sum `sum` for SumOf), or -1 when the list does not show it.
    int columnOf(Column kind, int sum = -1) const;
    int sumColumn(int sum) const { return columnOf(SumOf, sum); }
    int balanceColumn() const { return columnOf(Balance); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Dates "mm/dd/yyyy", money "$,0.00".
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct ColumnDef {
        Column kind;
        int sum = -1;
    };
    bool shows(const Row &row) const;

    Tdm &m_dm;
    Setup m_setup;
    QList<ColumnDef> m_columns;
    QList<Row> m_rows;
    QDate m_beginDate;
    QDate m_endDate;
};
