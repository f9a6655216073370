/*
 * Collects output in m_bytes. Whenever rowDone finds the bytes over the limit, spill appends them
 * to a temporary file, which it opens on first use. writeTo either passes the in-memory bytes
 * straight on or rewinds the file and replays it in chunks, each followed by a flush.
 */
#include "SpillBuffer.h"

#include "QelError.h"
#include "Utf8Output.h"

#include <algorithm>

void SpillBuffer::spill()
{
    if (!m_file.isOpen() && !m_file.open())
        throw QelError(QStringLiteral("Cannot make a temporary file: %1").arg(m_file.errorString()));
    if (m_file.write(m_bytes) != m_bytes.size())
        throw QelError(QStringLiteral("Cannot write a temporary file: %1").arg(m_file.errorString()));
    m_bytes.clear();
}

void SpillBuffer::writeTo(Utf8Output &out)
{
    if (!m_file.isOpen()) {
        out.bytes() += m_bytes;
        out.rowDone();
        return;
    }
    spill();
    // A write the file's buffer took but the disk refused shows here; the rows must not come back short.
    if (!m_file.flush() || !m_file.seek(0))
        throw QelError(QStringLiteral("Cannot write a temporary file: %1").arg(m_file.errorString()));
    QByteArray carried;
    while (!m_file.atEnd()) {
        // The chunk size is the limit kept between 64 bytes and 1 MiB, so a tiny or huge limit
        // still reads in sensible pieces.
        const QByteArray read = m_file.read(std::clamp<qsizetype>(m_memoryLimit, 64, 1 << 20));
        if (read.isEmpty())
            throw QelError(QStringLiteral("Cannot read a temporary file: %1").arg(m_file.errorString()));
        QByteArray piece = carried + read;
        qsizetype cut = piece.size();
        // Bytes at or above 0x80 belong to multibyte UTF-8 characters. Trailing ones are held back
        // for the next chunk, so a chunk ending in "a" and a lead byte is cut after the "a".
        while (cut > 0 && uchar(piece.at(cut - 1)) >= 0x80)
            --cut;
        carried = piece.mid(cut);
        piece.truncate(cut);
        out.bytes() += piece;
        out.flush();
    }
    // The held-back tail after the last chunk; it is appended without a flush.
    out.bytes() += carried;
}
