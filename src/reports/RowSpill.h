#pragma once

#include "ReportRecord.h"

#include <QByteArray>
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
    QByteArray m_bytes; // appended rows not yet in the file
    QTemporaryFile m_file;
    bool m_inFile = false;
    // Reading back.
    QByteArray m_window; // what was read of the file
    qsizetype m_position = 0;
    qsizetype m_read = 0; // rows read since rewind
};
