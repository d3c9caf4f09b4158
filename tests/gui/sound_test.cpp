/*
 * Tests the built-in tones and the sound folder. Every tone ToneWave makes for a name in ToneNames
 * must be a canonical 16-bit mono PCM WAV at 22050 Hz, between 0.05 and 3 seconds long, with a
 * positive peak above 8000. Every name the windows play must have a tone, while unknown names and
 * counts past 9 give empty data, and counted tones must differ from one another. QtSound::fileFor
 * writes a missing tone into its folder on demand, leaves a file already there as it is, and
 * returns empty for names that are unknown, empty or that hold a path.
 */
#include "app/qt_sound.h"
#include "app/sound_tones.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace kobanza;

namespace {

// Reads the little-endian 32-bit value at byte offset at, the byte order the WAV header uses for
// its sizes and rates.
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

TEST(SoundTones, EveryToneIsAShortAudibleWaveFile)
{
    for (const QString &name : ToneNames()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray w = ToneWave(name);
        // 44 bytes is the size of a canonical WAV header (RIFF chunk, fmt chunk, data chunk
        // header), so anything longer holds at least one sample byte.
        ASSERT_GT(w.size(), 44);
        EXPECT_EQ(w.left(4), "RIFF");
        EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
        // The RIFF size field counts the whole file except its own 8 bytes of tag and size.
        EXPECT_EQ(le32(w, 4), quint32(w.size() - 8));
        EXPECT_EQ(le16(w, 20), 1);     // PCM
        EXPECT_EQ(le16(w, 22), 1);     // mono
        EXPECT_EQ(le32(w, 24), 22050u);
        EXPECT_EQ(le16(w, 34), 16);
        EXPECT_EQ(w.mid(36, 4), "data");
        EXPECT_EQ(le32(w, 40), quint32(w.size() - 44));
        // The length in seconds is data bytes / 2 bytes per sample / 22050 samples per second,
        // e.g. 22050 data bytes give 0.5 s.
        const double seconds = (w.size() - 44) / 2.0 / 22050;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 3.0);
        // Only the positive peak over the 16-bit samples is taken; above 8000 out of 32767 the
        // tone is loud enough to be heard.
        qint16 loudest = 0;
        for (int i = 44; i + 1 < w.size(); i += 2)
            loudest = std::max<qint16>(loudest, qFromLittleEndian<qint16>(w.constData() + i));
        EXPECT_GT(loudest, 8000);
    }
}

TEST(SoundTones, TheSoundsTheWindowsPlayAllHaveTones)
{
    const QStringList names = ToneNames();
    QStringList wanted{u"10秒.wav"_qs, u"20秒.wav"_qs, u"25秒.wav"_qs, u"30秒.wav"_qs, u"50秒.wav"_qs,
                       u"55秒.wav"_qs, u"時間.wav"_qs, u"相手の方.wav"_qs, u"相手の時.wav"_qs, u"うちかけ.wav"_qs,
                       u"対局.wav"_qs, u"これより最後.wav"_qs, u"引き続き最後.wav"_qs, u"残り５分.wav"_qs,
                       u"残り３分.wav"_qs, u"残り１分.wav"_qs};
    // Number tones 6 to 9 and the counted tones for counts 1 to 9 are required as well.
    for (int n = 6; n <= 9; ++n)
        wanted << QString::number(n) + u".wav"_qs;
    for (int n = 1; n <= 9; ++n)
        wanted << QStringLiteral("これより%1回.wav").arg(n) << QStringLiteral("引き続き%1回.wav").arg(n);
    for (const QString &w : wanted)
        EXPECT_TRUE(names.contains(w)) << w.toStdString();
    EXPECT_TRUE(ToneWave(u"ない.wav"_qs).isEmpty());
    // A count past 9 has no tone, just like an unknown name.
    EXPECT_TRUE(ToneWave(u"これより12回.wav"_qs).isEmpty());
    // The counted tones differ, so the count can be heard.
    EXPECT_NE(ToneWave(u"これより2回.wav"_qs), ToneWave(u"これより3回.wav"_qs));
    EXPECT_NE(ToneWave(u"これより2回.wav"_qs), ToneWave(u"引き続き2回.wav"_qs));
}

TEST(QtSoundFiles, MissingSoundsAreWrittenAndOwnRecordingsKept)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(u"sounds"_qs);
    QtSound sound(folder);

    const QString written = sound.fileFor(u"時間.wav"_qs);
    ASSERT_FALSE(written.isEmpty());
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ToneWave(u"時間.wav"_qs));
    f.close();

    // A member's own recording under a sound's name is played as it is.
    const QString own = QDir(folder).filePath(u"10秒.wav"_qs);
    QFile mine(own);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("RIFF-own");
    mine.close();
    EXPECT_EQ(sound.fileFor(u"10秒.wav"_qs), own);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("RIFF-own"));

    // Names with a parent step or a folder part, as well as an empty name, give no file, so
    // nothing is written outside the sound folder.
    for (const QString &bad : {u"ない.wav"_qs, u"../時間.wav"_qs, u"a/b.wav"_qs, QString()})
        EXPECT_TRUE(sound.fileFor(bad).isEmpty()) << bad.toStdString();
    // The tone was written into the sounds subfolder, not into the temporary folder above it.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(u"時間.wav"_qs)));
}

} // namespace
