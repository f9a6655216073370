#pragma once

#include "RegisterReader.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

class DataModule;

// The rows of one account's register for the current committee, in (TRANSDATE, TRANSID) order: the
// name, the other account, the amount on its increase or decrease side, the running balance of the whole
// account at that row, and the account's ending balance. A name filter hides rows without changing any
// balance. The rows are read at once (reload) or a slice at a time on the event loop (startFill), so that a window
// shows the first rows of a long register at once and stays usable while the rest arrive.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Name, Increase, Decrease, Balance, RefNo, Account, Memo, ColumnCount };
    enum Role { TransIdRole = Qt::UserRole + 1, NegativeRole };

    using Row = RegisterRow;

    // The visible rows, each made from the model's compact form when it is read.
    class RowList {
    public:
        class const_iterator {
        public:
            using value_type = Row;
            using difference_type = qsizetype;
            const_iterator(const RegisterModel *model, qsizetype at) : m_model(model), m_at(at) {}
            Row operator*() const { return m_model->row(int(m_at)); }
            const_iterator &operator++()
            {
                ++m_at;
                return *this;
            }
            bool operator==(const const_iterator &other) const { return m_at == other.m_at; }

        private:
            const RegisterModel *m_model;
            qsizetype m_at;
        };

        explicit RowList(const RegisterModel *model) : m_model(model) {}
        qsizetype size() const { return m_model->rowCount(); }
        bool isEmpty() const { return size() == 0; }
        Row at(qsizetype i) const { return m_model->row(int(i)); }
        Row operator[](qsizetype i) const { return at(i); }
        Row first() const { return at(0); }
        Row last() const { return at(size() - 1); }
        const_iterator begin() const { return {m_model, 0}; }
        const_iterator end() const { return {m_model, size()}; }

    private:
        const RegisterModel *m_model;
    };

    // A slice of a fill reads for this long at most once it has its first MinimumSliceRows rows. With the work
    // around the rows (adding them to the views, now and then a larger text table) a slice stays well under a
    // tenth of a second, so keys and clicks are handled at once.
    static constexpr std::chrono::milliseconds FillSliceTime{40};
    // Every slice reads at least this many rows (fewer when its row limit is lower), however slow the machine: a
    // small register is whole after the first slice.
    static constexpr qsizetype MinimumSliceRows = 500;

    RegisterModel(DataModule &dm, int accountId, QObject *parent = nullptr);
    ~RegisterModel() override;

    int accountId() const { return m_accountId; }
    int accountTypeId() const { return m_accountTypeId; }
    QString caption() const { return m_caption; }
    QString increaseCaption() const { return m_increaseCaption; }
    QString decreaseCaption() const { return m_decreaseCaption; }

    // Reads the rows again at once and recomputes the balances. Throws QelError.
    void reload();
    // Reads the rows again a slice at a time, in one snapshot: the first slice now, the others on the event loop,
    // each adding its rows (rowsInserted) and followed by fillProgress(); fillFinished() follows the last one, and
    // fillFailed() a read that failed on the way (the rows read so far stay). A fill under way starts over. Throws
    // QelError when the read cannot start (the rows shown before stay then) or its first slice fails.
    void startFill();
    // Stops a fill under way and releases its snapshot; the rows read so far stay.
    void stopFill();
    bool isFilling() const { return m_cursor != nullptr; }
    // At most this many rows a slice of a fill (also after FillSliceTime); no limit by default.
    void setFillSliceRows(qsizetype rows) { m_sliceRows = rows; }
    // Name='text' without regard to case; a trailing "*" matches any continuation. Empty shows all.
    void setNameFilter(const QString &text);
    QString nameFilter() const { return m_nameFilter; }
    // "(Name='text')", or empty without a filter.
    QString filterText() const;

    RowList rows() const { return RowList(this); }
    // The visible row at i (0 <= i < rowCount()).
    Row row(int i) const;
    // The account's ending balance once the rows are read (zero while a fill is under way).
    Currency endingBalance() const { return m_endingBalance; }
    // The visible row of a transaction, or -1.
    int rowOf(int transId) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Whether a name passes a filter text as the register applies it.
    static bool nameMatches(const QString &name, const QString &filter);

signals:
    // After each slice of a fill: the rows read so far (those the name filter hides included).
    void fillProgress(qsizetype rowsRead);
    void fillFinished();
    void fillFailed(const QString &text);

private:
    // A row as the model keeps it: a million rows open in the window, so ids, the date (as its Julian day) and the
    // amounts are plain numbers, and the texts are positions in a list where each distinct text is kept once.
    struct StoredRow {
        int transId = 0;
        int julianDay = 0;
        int source = 0;
        int destination = 0;
        quint32 name = 0;
        quint32 refNo = 0;
        quint32 memo = 0;
        quint32 otherAccount = 0;
        qint64 amount = 0;
        qint64 balance = 0;
        bool decreases = false;
    };
    static constexpr int NoDate = std::numeric_limits<int>::min();

    // Opens a new read and empties the rows. Throws QelError.
    void beginRead();
    // Reads up to maxRows rows (for at most time, once it has the first MinimumSliceRows) and shows them; ends the
    // read after the last row. Throws QelError.
    void readSlice(qsizetype maxRows, std::chrono::milliseconds time);
    // The same, ending the read when it fails (the rows read so far are shown). Throws QelError.
    void readSliceOrStop(qsizetype maxRows, std::chrono::milliseconds time);
    void nextSlice();
    void keep(const RegisterRowUtf8 &row);
    quint32 textAt(QByteArrayView utf8);
    // Shows the rows read since the last call.
    void showReadRows();
    void endRead();
    void applyFilter();
    bool passesFilter(const StoredRow &row);
    const StoredRow &stored(int visibleRow) const;
    QString text(quint32 at) const { return QString::fromUtf8(m_texts.at(at)); }

    DataModule &m_dm;
    int m_accountId;
    int m_accountTypeId = 0;
    QString m_caption;
    QString m_increaseCaption;
    QString m_decreaseCaption;
    QString m_nameFilter;
    QList<StoredRow> m_all;
    // The rows of m_all that views know of; those after it are being read.
    qsizetype m_shown = 0;
    // Kept in UTF-8, as the engine returns them: half the size of QString's for the mostly ASCII texts.
    QList<QByteArray> m_texts;
    // The position of each text while rows are read; the list and the positions share its bytes.
    QHash<QByteArray, quint32> m_textPositions;
    // Positions in m_all of the rows a name filter lets through; unused without a filter.
    QList<int> m_visible;
    // Whether each text passes the name filter (-1: not compared yet): few names recur over many rows.
    std::vector<signed char> m_textMatches;
    Currency m_endingBalance;

    // The read under way: the reader holds the snapshot, the cursor the rows to come.
    std::unique_ptr<RegisterReader> m_reader;
    std::unique_ptr<RegisterReader::Cursor> m_cursor;
    QTimer m_sliceTimer;
    qsizetype m_sliceRows = std::numeric_limits<qsizetype>::max();
};
