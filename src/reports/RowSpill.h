#pragma once

#include "ReportRecord.h"

#include "core/Currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QTemporaryFile>

// A schedule's rows as they were read, kept compactly to be read back as often as needed: in memory up to a limit,
// beyond it in a temporary file. The pages lay a schedule out from it and then draw the same rows from it, so that
// the rows are read from the books once and never held all at once. Throws QelError when the temporary file cannot
// be made, written or read back.
class RowSpill {
public:
    explicit RowSpill(qsizetype memoryLimit = qsizetype(1) << 20) : m_memoryLimit(memoryLimit) {}
    RowSpill(const RowSpill &) = delete;
    RowSpill &operator=(const RowSpill &) = delete;

    // Adds a row's values (Currency, QDate, QDateTime, texts, whole numbers, doubles, nulls; anything else as text).
    void append(const ReportRecord &row);
    // The same value by value, for a reader that has no ReportRecord: startRow, one add per field in order, endRow.
    void startRow();
    void addNull();
    void addMoney(Currency amount);
    void addDate(const QDate &date);
    void addDateTime(const QDateTime &time);
    void addText(QByteArrayView utf8);
    void addWhole(qint64 value);
    void addReal(double value);
    void endRow();
    qsizetype count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Reading back, in the order appended: rewind, then read until it returns false. `row` gets the values in
    // place; its field list is the caller's (the one the rows were appended with).
    void rewind();
    bool read(ReportRecord &row);

private:
    void spill();
    bool fill(qsizetype bytes);

    qsizetype m_memoryLimit;
    qsizetype m_count = 0;
    qsizetype m_rowStart = 0;
    quint32 m_rowValues = 0;
    QByteArray m_bytes; // appended rows not yet in the file
    QTemporaryFile m_file;
    bool m_inFile = false;
    // Reading back.
    QByteArray m_window; // what was read of the file
    qsizetype m_position = 0;
    qsizetype m_read = 0; // rows read since rewind
};
