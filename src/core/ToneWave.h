#pragma once

#include <QByteArray>
#include <QList>

// Sine tones as a WAV file (16-bit mono PCM), for desktops that play sounds through a player program.
class ToneWave {
public:
    struct Tone {
        int frequency = 0; // Hz
        int milliseconds = 0;
    };
    static QByteArray wav(const QList<Tone> &tones, int sampleRate = 22050);
    // The confirmation of a post: 1000 Hz then 250 Hz, 100 ms each.
    static QByteArray confirmation();
};
