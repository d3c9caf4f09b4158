/*
 * Builds the program's sound files in memory instead of reading them from disk. patternOf maps a
 * file name to a list of notes (a pitch and a length in milliseconds, with pitch 0 as a rest), and
 * ToneWave renders that list as a 16-bit mono sine wave behind a 44-byte RIFF/WAVE header.
 * ToneNames lists names that patternOf gives a tone for. Any name patternOf does not know gives an
 * empty pattern, so ToneWave returns an empty byte array for it.
 */
#include "app/sound_tones.h"

#include <QtEndian>
#include <cmath>
#include <vector>

namespace kobanza {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double hz;  // 0: silence
    int ms;
};
using Pattern = std::vector<Note>;

// Equal-tempered pitches used below.
constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, B5 = 987.77, C6 = 1046.5, D5 = 587.33, A4 = 440.0,
                 E4 = 329.63, A5 = 880.0;

// Rests go only between notes, never before the first or after the last. For example, times 3 with
// gap 80 gives note, rest 80, note, rest 80, note. Times 0 or below gives an empty pattern.
Pattern repeat(const Note &note, int times, int gapMs)
{
    Pattern p;
    for (int i = 0; i < times; ++i) {
        if (i > 0)
            p.push_back({0, gapMs});
        p.push_back(note);
    }
    return p;
}

// A fixed 120 ms rest separates the two parts.
Pattern join(Pattern a, const Pattern &b)
{
    a.push_back({0, 120});
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Pattern patternOf(const QString &name)
{
    // Strips the prefix and ".wav", then accepts "最後" or a number from 1 to 9 followed by 回. For
    // "引き続き4回.wav" the middle is "4回", then "4", which gives the lead, a 120 ms rest and four 70
    // ms C6 pips 90 ms apart. Anything else returns empty, which means no tone. toInt also accepts
    // "04".
    const auto counted = [&](const QString &prefix, const Pattern &lead) -> Pattern {
        // "これより3回.wav": the lead, then as many pips as the count.
        QString middle = name.mid(prefix.size());
        middle.chop(4); // ".wav"
        if (middle == u"最後")
            return join(lead, {{E5, 180}, {C5, 180}, {A4, 400}});
        if (!middle.endsWith(u'回'))
            return {};
        middle.chop(1);
        bool ok = false;
        const int n = middle.toInt(&ok);
        if (!ok || n < 1 || n > 9)
            return {};
        return join(lead, repeat({C6, 70}, n, 90));
    };
    if (name == u"10秒.wav")
        return repeat({E5, 150}, 1, 0);
    if (name == u"20秒.wav")
        return repeat({E5, 150}, 2, 100);
    if (name == u"25秒.wav")
        return repeat({E5, 100}, 3, 80);
    if (name == u"30秒.wav")
        return repeat({D5, 250}, 1, 0);
    if (name == u"50秒.wav")
        return repeat({D5, 200}, 2, 100);
    if (name == u"55秒.wav")
        return repeat({D5, 120}, 3, 80);
    if (name == u"6.wav" || name == u"7.wav" || name == u"8.wav")
        return {{A5, 80}};
    if (name == u"9.wav")
        return {{B5 * 1.2, 120}};
    // The suffix test is what makes counted's chop(4) remove exactly ".wav".
    if (name.startsWith(u"これより") && name.endsWith(u".wav"))
        return counted(QStringLiteral("これより"), {{C5, 120}, {G5, 200}});
    if (name.startsWith(u"引き続き") && name.endsWith(u".wav"))
        return counted(QStringLiteral("引き続き"), {{G5, 120}, {C5, 200}});
    if (name == u"時間.wav")
        return {{A4, 700}, {0, 80}, {E4, 900}};
    if (name == u"相手の方.wav")
        return {{C5, 140}, {E5, 140}, {G5, 300}};
    if (name == u"相手の時.wav")
        return {{C5, 120}, {E5, 120}, {G5, 120}, {C6, 300}};
    if (name == u"うちかけ.wav")
        return {{E5, 200}, {0, 60}, {C5, 350}};
    if (name == u"対局.wav")
        return {{G5, 110}, {B5, 110}, {G5, 110}, {B5, 220}};
    if (name == u"残り５分.wav")
        return repeat({A4, 120}, 5, 110);
    if (name == u"残り３分.wav")
        return repeat({A4, 160}, 3, 120);
    if (name == u"残り１分.wav")
        return repeat({A4, 500}, 1, 0);
    return {};
}

void appendLe32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendLe16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

} // namespace

QStringList ToneNames()
{
    QStringList names{u"10秒.wav"_qs, u"20秒.wav"_qs, u"25秒.wav"_qs, u"30秒.wav"_qs, u"50秒.wav"_qs,
                      u"55秒.wav"_qs, u"6.wav"_qs,    u"7.wav"_qs,    u"8.wav"_qs,    u"9.wav"_qs};
    for (int n = 1; n <= 9; ++n) {
        names << QStringLiteral("これより%1回.wav").arg(n);
        names << QStringLiteral("引き続き%1回.wav").arg(n);
    }
    names << u"これより最後.wav"_qs << u"引き続き最後.wav"_qs << u"時間.wav"_qs << u"相手の方.wav"_qs
          << u"相手の時.wav"_qs << u"うちかけ.wav"_qs << u"対局.wav"_qs << u"残り５分.wav"_qs << u"残り３分.wav"_qs
          << u"残り１分.wav"_qs;
    return names;
}

QByteArray ToneWave(const QString &name)
{
    const Pattern pattern = patternOf(name);
    if (pattern.empty())
        return {};
    std::vector<qint16> samples;
    // 22050 / 200 = 110 samples.
    const int fade = kRate / 200; // 5 ms in and out, so no note clicks
    for (const Note &note : pattern) {
        // Integer division drops the remainder; a 150 ms note gives 22050 * 150 / 1000 = 3307
        // samples.
        const int count = kRate * note.ms / 1000;
        for (int i = 0; i < count; ++i) {
            double v = 0;
            if (note.hz > 0) {
                // The envelope rises over the first 110 samples and falls over the last 110, and
                // it is 1 in between. Rests skip this and stay at 0.
                const double envelope = std::min({1.0, double(i) / fade, double(count - i) / fade});
                // The peak is 0.35 of full scale. The phase restarts at 0 for each note because i
                // counts from each note's start.
                v = 0.35 * envelope * std::sin(2 * kPi * note.hz * i / kRate);
            }
            // The loudest sample is about 0.35 * 32767 ≈ 11468, well inside the qint16 range.
            samples.push_back(qint16(std::lround(v * 32767)));
        }
    }
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    // The RIFF size counts everything after its own field: the 36 header bytes still to come plus
    // the samples.
    appendLe32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    appendLe32(out, 16);        // format chunk size
    appendLe16(out, 1);         // PCM
    appendLe16(out, 1);         // mono
    appendLe32(out, kRate);
    appendLe32(out, kRate * 2); // bytes per second
    appendLe16(out, 2);         // block align
    appendLe16(out, 16);        // bits per sample
    out.append("data");
    appendLe32(out, dataBytes);
    // The cast to quint16 keeps the bit pattern, so negative samples are written as two's
    // complement little-endian.
    for (qint16 s : samples)
        appendLe16(out, quint16(s));
    return out;
}

} // namespace kobanza
