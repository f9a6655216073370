#include "ToneWave.h"

#include <QtEndian>
#include <cmath>
#include <numbers>

namespace {
void appendLE32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLE16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}
} // namespace

QByteArray ToneWave::wav(const QList<Tone> &tones, int sampleRate)
{
    QByteArray samples;
    for (const Tone &tone : tones) {
        const int count = sampleRate * tone.milliseconds / 1000;
        // A few milliseconds of fade at both ends keep the speaker from clicking between the tones.
        const int fade = std::min(count / 2, sampleRate / 500);
        for (int i = 0; i < count; ++i) {
            double level = 0.5;
            if (fade > 0 && i < fade)
                level *= double(i) / fade;
            else if (fade > 0 && i >= count - fade)
                level *= double(count - 1 - i) / fade;
            const double value = level * std::sin(2.0 * std::numbers::pi * tone.frequency * i / sampleRate);
            appendLE16(samples, quint16(qint16(std::lround(value * 32767.0))));
        }
    }

    QByteArray out;
    out.append("RIFF");
    appendLE32(out, quint32(36 + samples.size()));
    out.append("WAVEfmt ");
    appendLE32(out, 16);                      // format chunk size
    appendLE16(out, 1);                       // PCM
    appendLE16(out, 1);                       // mono
    appendLE32(out, quint32(sampleRate));     // samples per second
    appendLE32(out, quint32(sampleRate * 2)); // bytes per second
    appendLE16(out, 2);                       // bytes per sample frame
    appendLE16(out, 16);                      // bits per sample
    out.append("data");
    appendLE32(out, quint32(samples.size()));
    out.append(samples);
    return out;
}

QByteArray ToneWave::confirmation()
{
    return wav({{1000, 100}, {250, 100}});
}
