/*
 * Validates and explains the short codes of match conditions: two-character handicap codes,
 * three-character komi codes, time codes and time-over codes. The validators accept exact shapes
 * only; Mirror turns a handicap code into the one the opponent sees, and Stones with MaxStones
 * compare a handicap with a board size. The text functions turn codes into Japanese display lines,
 * writing numbers in full-width digits through FullWidth. KomiPoints and KomiAdded share one
 * decoder, komiHalves, which works in half points.
 */
#include "wire/match_codes.h"

namespace kobanza::wire::codes {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int digit(QChar c) { return c.unicode() - u'0'; }

} // namespace

bool IsHandicapCode(QStringView code)
{
    // "00", "KS", "KK" and "SS" are taken as they are; otherwise a "K" or "S" must be followed by
    // 1 to 9, so "K0" is rejected.
    if (code.size() != 2)
        return false;
    if (code == u"00" || code == u"KS" || code == u"KK" || code == u"SS")
        return true;
    return (code[0] == u'K' || code[0] == u'S') && code[1] >= u'1' && code[1] <= u'9';
}

bool IsKomiCode(QStringView code)
{
    return code.size() == 3 && (code[0] == u'K' || code[0] == u'S') && isDigit(code[1]) && isDigit(code[2]);
}

bool IsTimeCode(QStringView code)
{
    return code == u"00" || code == u"10" || code == u"20" || code == u"30" || code == u"40" || code == u"50"
           || code == u"NH";
}

bool IsTimeOverCode(QStringView code)
{
    return code == u"BB" || code == u"CC";
}

QString Mirror(QStringView code)
{
    if (!IsHandicapCode(code))
        return {};
    // "00" and "KS" read the same for both sides, so they return unchanged.
    if (code == u"00" || code == u"KS")
        return code.toString();
    QString out = code.toString();
    // Swapping the colour letter gives the opponent's view: "K3" becomes "S3".
    out[0] = code[0] == u'K' ? u'S' : u'K';
    // In a doubled code the second letter follows the first, so "KK" becomes "SS".
    if (code[1] == u'K' || code[1] == u'S')
        out[1] = out[0];
    return out;
}

int Stones(QStringView code)
{
    if (!IsHandicapCode(code) || !isDigit(code[1]))
        return 0;
    const int n = digit(code[1]);
    // Doubled codes and a count of 1 mean no stones are placed, so they give 0; "K4" gives 4.
    return n >= 2 ? n : 0;
}

int MaxStones(int boardSize)
{
    // Board sizes other than 9, 13 and 19 allow no stones, so only zero-stone codes fit them.
    switch (boardSize) {
    case 9:
    case 13:
        return 4;
    case 19:
        return 9;
    default:
        return 0;
    }
}

bool FitsBoard(QStringView code, int boardSize)
{
    return IsHandicapCode(code) && Stones(code) <= MaxStones(boardSize);
}

QString FullWidth(int number)
{
    QString out = QString::number(number);
    // Each ASCII digit becomes U+FF10 plus its value, while a minus sign stays as it is; 12
    // becomes "１２".
    for (QChar &c : out)
        if (isDigit(c))
            c = QChar(char16_t(0xFF10 + digit(c)));
    return out;
}

QString ProposedHandicapText(QStringView code)
{
    if (code == u"00")
        return QStringLiteral("手合い：コンピュータが決定します。");
    if (code == u"KS")
        return QStringLiteral("手合い：にぎりです。");
    if (code == u"S1" || code == u"SS")
        return QStringLiteral("手合い：あなたが白です。");
    if (code == u"K1" || code == u"KK")
        return QStringLiteral("手合い：あなたが黒です。");
    // An "S" code uses the opponent wording and a "K" code the member's own, with the count in
    // full-width digits; "K3" ends in "３子置きです。".
    if (const int n = Stones(code); n > 0)
        return (code[0] == u'S' ? QStringLiteral("手合い：相手が") : QStringLiteral("手合い：あなたが"))
               + FullWidth(n) + QStringLiteral("子置きです。");
    return {};
}

// Unlike the proposal text, "00" and "KS" give an empty string here, and the stone wording differs
// by one character.
QString DecidedHandicapText(QStringView code)
{
    if (code == u"K1" || code == u"KK")
        return QStringLiteral("手合い：あなたが黒です。");
    if (code == u"S1" || code == u"SS")
        return QStringLiteral("手合い：あなたが白です。");
    if (const int n = Stones(code); n > 0)
        return (code[0] == u'S' ? QStringLiteral("手合い：相手が") : QStringLiteral("手合い：あなたが"))
               + FullWidth(n) + QStringLiteral("子置です。");
    return {};
}

QString TimeText(QStringView code)
{
    if (code == u"00")
        return QStringLiteral("持時間：制限なし");
    if (code == u"NH")
        return QStringLiteral("持時間：NHK方式");
    // The remaining time codes are minutes: "30" becomes "持時間：３０分".
    if (IsTimeCode(code))
        return QStringLiteral("持時間：") + FullWidth(code.toInt()) + u'分';
    return {};
}

bool HasTimeOver(QStringView timeCode)
{
    // Any code other than these two returns true, including one that is not a valid time code.
    return timeCode != u"00" && timeCode != u"NH";
}

// LobbyTimeOverText and WindowTimeOverText differ only in one word of their text.
QString LobbyTimeOverText(QStringView code)
{
    if (code == u"BB")
        return QStringLiteral("時間切れ処理：即負け終了です。");
    if (code == u"CC")
        return QStringLiteral("時間切れ処理：秒読み（３０秒）です。");
    return {};
}

QString WindowTimeOverText(QStringView code)
{
    if (code == u"BB")
        return QStringLiteral("時間切れ措置：即負け終了です。");
    if (code == u"CC")
        return QStringLiteral("時間切れ措置：秒読み（３０秒）です。");
    return {};
}

QString KomiText(QStringView komi)
{
    if (!IsKomiCode(komi))
        return {};
    if (komi == u"K00")
        return QStringLiteral("コ　ミ：なし。（ジゴ白勝ち）");
    if (komi == u"K05")
        return QStringLiteral("コ　ミ：黒半目コミ出し。");
    if (komi == u"S05")
        return QStringLiteral("コ　ミ：白半目コミ出し。");
    // d is the number formed by the last two digits. From 70 up, the text shows a white margin of
    // 12*(d-69) whatever the first letter is, so "K70" shows 12 and "K71" 24.
    const int d = digit(komi[1]) * 10 + digit(komi[2]);
    if (d >= 70)
        return QStringLiteral("コ　ミ：白") + QString::number(12 * (d - 69)) + QStringLiteral("目半コミ出し。");
    // Below 70, only the tens digit is printed as whole points; "K65" gives "黒６目半" and "S35" gives
    // "白３目半".
    return QStringLiteral("コ　ミ：") + (komi[0] == u'K' ? u'黒' : u'白') + FullWidth(d / 10)
           + QStringLiteral("目半コミ出し。");
}

namespace {
// The komi in half points, positive when black gives it.
int komiHalves(QStringView komi)
{
    if (!IsKomiCode(komi))
        return 0;
    const int d = digit(komi[1]) * 10 + digit(komi[2]);
    if (d >= 70)
        return -(24 * (d - 69) + 1);
    // Margins are whole points and a half: "K65" 6.5, "K05" 0.5.
    const int halves = d / 5;
    return komi[0] == u'S' ? -halves : halves;
}
} // namespace

double KomiPoints(QStringView komi)
{
    // "S65" gives -13 halves, which is -6.5.
    return komiHalves(komi) / 2.0;
}

KomiCount KomiAdded(QStringView komi)
{
    const int h = komiHalves(komi);
    KomiCount c;
    // An odd half count means a half point is left over.
    c.half = h % 2 != 0;
    // Black's komi 6.5 gives white 6 and the half; white's 6.5 gives black
    // 7 less the half.
    if (h > 0)
        c.white = h / 2;
    else if (h < 0)
        c.black = (-h + 1) / 2;
    // "K00" gives h = 0, so neither side's count changes and half stays false.
    return c;
}

} // namespace kobanza::wire::codes
