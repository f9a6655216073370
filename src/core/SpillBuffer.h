#pragma once

#include <QByteArray>
#include <QTemporaryFile>

class Utf8Output;

// Output that has to wait for a value written before it (a total, an ending balance), kept in memory up to a limit
// and beyond it in a temporary file, so that a long listing goes out without its rows being held. Throws QelError
// when the temporary file cannot be made, written or read back.
class SpillBuffer {
public:
    explicit SpillBuffer(qsizetype memoryLimit) : m_memoryLimit(memoryLimit) {}

    QByteArray &bytes() { return m_bytes; }
    // Moves what was built to the file once it is over the limit; call it between rows.
    void rowDone()
    {
        if (m_bytes.size() > m_memoryLimit)
            spill();
    }
    // Hands everything kept to the output, in pieces no larger than the limit that each end after an ASCII byte,
    // never inside a character.
    void writeTo(Utf8Output &out);

private:
    void spill();

    qsizetype m_memoryLimit;
    QByteArray m_bytes;
    QTemporaryFile m_file;
};
