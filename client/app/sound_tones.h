#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kobanza {

// The program's own sounds: short tone patterns written as wave files
// (PCM, 16 bits, mono, 22050 Hz), one for each name the windows play.
// Counting sounds repeat their pattern (three pips for "25秒.wav", five
// for "残り５分.wav"); the warnings of the last seconds are single pips.
QStringList ToneNames();
// The wave file of a name; empty for a name without a tone.
QByteArray ToneWave(const QString &name);

} // namespace kobanza
