#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QTextStream>

class Currency;

// A command's output built as UTF-8 bytes and handed to its stream in large pieces: rows are written straight
// from the engine's bytes, without a QString per value. The bytes go to the stream's device as they are (standard
// output), or are decoded into the stream's string (tests).
class Utf8Output {
public:
    explicit Utf8Output(QTextStream &stream);
    ~Utf8Output();
    Utf8Output(const Utf8Output &) = delete;
    Utf8Output &operator=(const Utf8Output &) = delete;

    QByteArray &bytes() { return m_bytes; }
    // Writes out what was built once it is large.
    void rowDone()
    {
        if (m_bytes.size() >= FlushSize)
            flush();
    }
    void flush();

    // Appends text as a JSON string exactly as QJsonDocument writes it (the text is valid UTF-8).
    static void appendJsonString(QByteArray &out, QByteArrayView utf8);
    // A member of a JSON object: "key":"text".
    static void appendJsonMember(QByteArray &out, const char *key, QByteArrayView utf8);
    // "key":"1234.56" (Currency::plainText), or "key":"" without an amount.
    static void appendJsonAmount(QByteArray &out, const char *key, const Currency *amount);
    // Appends text padded with blanks to width characters as a QString counts them (a character beyond the
    // 16-bit range counts two); with truncate, cut to width characters first as QString::left does.
    static void appendPadded(QByteArray &out, QByteArrayView utf8, qsizetype width, bool truncate = false);
    // The same padding on the left, for right-aligned columns.
    static void appendRightAligned(QByteArray &out, QByteArrayView utf8, qsizetype width);

private:
    static constexpr qsizetype FlushSize = 1 << 16;
    QTextStream &m_stream;
    QByteArray m_bytes;
};
