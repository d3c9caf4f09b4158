/*
 * Turns a game record into SGF text. Result, room, player and grade texts in the club's Japanese
 * are mapped to SGF values. FormatSgf writes the root properties one per line, then one node per
 * move. SgfFromOwnRecord builds the record from an own-format record's lines and move entries, and
 * TurnToBlacksSide turns a record made on white's board before it is written. The helpers in the
 * anonymous namespace escape text values and spell points as two letters.
 */
#include "records/sgf_writer.h"

#include "wire/grades.h"
#include "wire/match_codes.h"
#include "wire/rooms.h"

#include <QRegularExpression>

namespace kobanza {

namespace {

// Text values: "\" and "]" escaped.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Each backslash or closing bracket gets a backslash before it: "a]b" becomes "a\]b".
    for (QChar c : text) {
        if (c == u'\\' || c == u']')
            out += u'\\';
        out += c;
    }
    return out;
}

QString property(const char *id, const QString &value)
{
    return QString::fromLatin1(id) + u'[' + escaped(value) + u']';
}

QChar coordinate(int v)
{
    // Point coordinates start at 1: 1 gives 'a' and 19 gives 's'.
    return QChar(u'a' + v - 1);
}

QString pointValue(BoardPoint p)
{
    // Column first, then row: x 3, y 4 gives "cd".
    return QString(coordinate(p.x)) + coordinate(p.y);
}

QString komiValue(const QString &code)
{
    // One decimal, then a trailing ".0" is dropped: 6.5 stays "6.5" and 0.0 becomes "0".
    return QString::number(wire::codes::KomiPoints(code), 'f', 1).remove(QRegularExpression(QStringLiteral("\\.0$")));
}

// "2004年 3月 5日(金)" or "2004年3月5日(金)", also after a title.
QDate dateInText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("(\\d{4})年\\s*(\\d{1,2})月\\s*(\\d{1,2})日"));
    const auto m = re.match(text);
    // No match, or numbers that make no real date, give an invalid QDate, and FormatSgf then
    // writes no DT.
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
}

// "2位", "12位", "１位": a place in the ranking room, not a grade.
bool isRankingPlace(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*\\d+\\s*位\\s*$"));
    // NFKC folds full-width digits and blanks, so "１２位" is tested as "12位".
    return re.match(text.normalized(QString::NormalizationForm_KC)).hasMatch();
}

} // namespace

QString SgfResult(const QString &resultText)
{
    // Folding full-width characters lets "黒３目半勝ち" match the margin pattern below as "3目半".
    const QString t = resultText.normalized(QString::NormalizationForm_KC).trimmed();
    if (t.startsWith(QStringLiteral("ジゴ")))
        return QStringLiteral("0");
    static const QRegularExpression re(QStringLiteral("^(黒|白)(.*)(勝ち|負け)"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return {};
    const bool blackNamed = m.captured(1) == QStringLiteral("黒");
    const bool won = m.captured(3) == QStringLiteral("勝ち");
    // Black wins when black is named and won, or white is named and lost. For "白半目負け" both flags
    // are false, so the result is "B+".
    const QString winner = blackNamed == won ? QStringLiteral("B+") : QStringLiteral("W+");
    const QString how = m.captured(2);
    if (how.contains(QStringLiteral("中押し")))
        return winner + u'R';
    if (how.contains(QStringLiteral("時間切れ")))
        return winner + u'T';
    if (how == QStringLiteral("半目"))
        return winner + QStringLiteral("0.5");
    // "3目半" gives "3" plus ".5", so "B+3.5"; "5目" gives "B+5".
    static const QRegularExpression margin(QStringLiteral("^(\\d+)目(半)?$"));
    const auto mm = margin.match(how);
    if (mm.hasMatch())
        return winner + mm.captured(1) + (mm.captured(2).isEmpty() ? QString() : QStringLiteral(".5"));
    // Wins by default: the opponent left, broke off or was penalised.
    return winner + u'F';
}

QString SgfPlace(const QString &roomCode, int boardSize)
{
    // The room is checked before the board size, so a ranking room on 9 lines is still the ranking
    // room. The tournament room is named only for boards other than 9, 13 and 21.
    if (wire::IsRankingRoom(roomCode))
        return QStringLiteral("ランキング対局室");
    if (wire::IsGeneralRoom(roomCode))
        return QStringLiteral("一般対局室");
    if (wire::IsLeagueRoom(roomCode))
        return QStringLiteral("ﾘｰｸﾞ戦対局室");
    if (boardSize == 9)
        return QStringLiteral("９路盤対局室");
    if (boardSize == 13)
        return QStringLiteral("13路盤対局室");
    if (boardSize == 21)
        return QStringLiteral("21路盤対局室");
    if (wire::IsTournamentRoom(roomCode))
        return QStringLiteral("大会対局室");
    return {};
}

void SplitPlayerText(const QString &text, QString *name, QString *grade)
{
    QString t = text.trimmed();
    // mid(2) drops the two-character prefix, such as "黒：".
    if (t.startsWith(QStringLiteral("黒：")) || t.startsWith(QStringLiteral("白：")))
        t = t.mid(2).trimmed();
    // Whichever blank comes last counts, half-width or full-width; with none, the whole text is
    // the name.
    const qsizetype blank = std::max(t.lastIndexOf(u' '), t.lastIndexOf(u'　'));
    if (blank < 0)
        SplitNameAndClubGrade(t, {}, name, grade);
    else
        SplitNameAndClubGrade(t.left(blank).trimmed(), t.mid(blank + 1).trimmed(), name, grade);
}

void SplitNameAndClubGrade(const QString &name, const QString &grade, QString *sgfName, QString *sgfGrade)
{
    // A grade that is neither empty nor a ranking place is kept as given. Otherwise the grade is
    // looked for at the end of the name.
    if (!isRankingPlace(grade) && !grade.isEmpty()) {
        *sgfName = name.trimmed();
        *sgfGrade = grade.trimmed();
        return;
    }
    // The ranking room names a member with his grade: "山田三段".
    const NameAndGrade split = SplitNameAndGrade(name);
    // The split is used only when both parts are non-empty and the tail is a known grade name.
    // Otherwise the name stays whole and no grade is written.
    if (!split.grade.isEmpty() && !split.name.isEmpty() && IsGradeName(split.grade)) {
        *sgfName = split.name;
        *sgfGrade = split.grade;
        return;
    }
    *sgfName = name.trimmed();
    sgfGrade->clear();
}

QString SgfGrade(const QString &grade)
{
    const QString g = grade.trimmed();
    if (g.isEmpty() || isRankingPlace(g))
        return {};
    if (const auto ordinal = GradeOrdinal(g)) {
        // 20級 = 0 ... １級 = 19, 初段 = 20 ... 十段 = 29.
        return *ordinal < 20 ? QString::number(20 - *ordinal) + u'k' : QString::number(*ordinal - 19) + u'd';
    }
    // A text that is no known grade is written as it stands.
    return g;
}

void TurnToBlacksSide(SgfRecord *record)
{
    // Passes have no point, so only stone moves are turned.
    for (Move &m : record->moves)
        if (!m.isPass())
            m.point = TurnedPoint(m.point, record->boardSize);
    // The third stone stands on the near corner of the turned board: the
    // same point as the far corner of black's.
    record->handicap.thirdOnFarCorner = !record->handicap.thirdOnFarCorner;
}

QString FormatSgf(const SgfRecord &r)
{
    QStringList lines;
    lines << QStringLiteral("(;GM[1]FF[4]CA[UTF-8]AP[Kobanza]") << QStringLiteral("SZ[%1]").arg(r.boardSize)
          << QStringLiteral("GN[Kobanza]");
    if (r.date.isValid())
        lines << property("DT", r.date.toString(Qt::ISODate));
    if (!r.place.isEmpty())
        lines << property("PC", r.place);
    lines << property("PB", r.blackName) << property("PW", r.whiteName);
    if (const QString br = SgfGrade(r.blackGrade); !br.isEmpty())
        lines << property("BR", br);
    if (const QString wr = SgfGrade(r.whiteGrade); !wr.isEmpty())
        lines << property("WR", wr);
    lines << QStringLiteral("KM[%1]").arg(komiValue(r.komiCode));
    bool minutes = false;
    // "00" parses to 0 and an empty code fails to parse; neither writes TM. "NH" is matched before
    // the number test.
    const int m = r.timeCode.toInt(&minutes);
    if (r.timeCode == QStringLiteral("NH"))
        lines << QStringLiteral("TM[0]") << property("OT", QStringLiteral("1x30 byo-yomi, 10x60 NHK"));
    else if (minutes && m > 0) {
        // Minutes become seconds: "30" gives TM[1800]. OT is added only for the "CC" byo-yomi
        // code.
        lines << QStringLiteral("TM[%1]").arg(m * 60);
        if (r.timeOverCode == QStringLiteral("CC"))
            lines << property("OT", QStringLiteral("1x30 byo-yomi"));
    }
    // One stone or none writes neither HA nor AB; the stones come from the handicap's own
    // placement for this board size.
    if (r.handicap.stones >= 2) {
        QString ab = QStringLiteral("AB");
        for (const BoardPoint &p : HandicapPoints(r.handicap, r.boardSize))
            ab += u'[' + pointValue(p) + u']';
        lines << QStringLiteral("HA[%1]").arg(r.handicap.stones) << ab;
    }
    if (r.blackSeconds)
        lines << QStringLiteral("BL[%1]").arg(*r.blackSeconds);
    if (r.whiteSeconds)
        lines << QStringLiteral("WL[%1]").arg(*r.whiteSeconds);
    const QString re = SgfResult(r.resultText);
    if (!re.isEmpty())
        lines << property("RE", re);
    // The Japanese text goes into C even when SgfResult finds no RE in it.
    if (!r.resultText.isEmpty())
        lines << property("C", r.resultText);
    for (const Move &mv : r.moves) {
        const QString colour = mv.colour == StoneColour::Black ? QStringLiteral(";B[") : QStringLiteral(";W[");
        // A pass is written as an empty value, "B[]" or "W[]".
        lines << colour + (mv.isPass() ? QString() : pointValue(mv.point)) + u']';
    }
    lines << QStringLiteral(")");
    return lines.join(u'\n') + u'\n';
}

QByteArray SgfBytes(const SgfRecord &record)
{
    return FormatSgf(record).toUtf8();
}

SgfRecord SgfFromOwnRecord(const OwnRecord &record, int boardSize, int *skipped)
{
    SgfRecord s;
    s.boardSize = boardSize;
    s.date = dateInText(record.firstLine);
    QString blackText = record.secondLine, whiteText = record.thirdLine;
    // A colour prefix that shows white first swaps the two lines; without prefixes the second line
    // is black.
    if (record.secondLine.startsWith(QStringLiteral("白：")) || record.thirdLine.startsWith(QStringLiteral("黒：")))
        std::swap(blackText, whiteText);
    SplitPlayerText(blackText, &s.blackName, &s.blackGrade);
    SplitPlayerText(whiteText, &s.whiteName, &s.whiteGrade);
    s.komiCode = record.komiCode;
    // A handicap text that cannot be read gives a default Handicap.
    s.handicap = HandicapFromText(record.handicapText).value_or(Handicap{});
    s.resultText = record.result;
    int bad = 0;
    // Entries that ParseMoveEntry rejects are dropped and counted, so the moves stay in order
    // without gaps.
    for (const QString &e : record.entries) {
        if (auto mv = ParseMoveEntry(e, boardSize))
            s.moves << *mv;
        else
            ++bad;
    }
    if (skipped)
        *skipped = bad;
    return s;
}

} // namespace kobanza
