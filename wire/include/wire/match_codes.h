#pragma once

#include <QString>
#include <QStringView>

// The codes two members agree a game with, and the texts that show them.
//
// Handicap code, two characters, always seen from the side that holds it:
// "00" decided by the server from the points, "KS" by lot, "K1"/"S1" even
// game with black/white chosen, "KK"/"SS" even game with black/white drawn
// or decided, "K2".."K9" the holder places that many stones, "S2".."S9" the
// holder takes white against them.
// Komi code, three characters: "K" (black gives) or "S" (white gives) and
// the margin in tenths; "K00" none, a drawn count won by white.
// Time code: "00" no limit, "10".."50" minutes, "NH" the NHK system.
// Time-over code: "BB" immediate loss, "CC" thirty-second byo-yomi.
namespace kobanza::wire::codes {

bool IsHandicapCode(QStringView code);
bool IsKomiCode(QStringView code);
bool IsTimeCode(QStringView code);
bool IsTimeOverCode(QStringView code);

// The code the other side holds: "K3" <-> "S3", "KK" <-> "SS", "00" and
// "KS" stay. Empty for a text that is no handicap code.
QString Mirror(QStringView code);

// Handicap stones of a code (2..9), 0 for the even-game codes.
int Stones(QStringView code);

// The most handicap stones a board of this size takes: the board defines
// handicap points only up to 4 stones on 9 and 13 lines and none on 21.
int MaxStones(int boardSize);

// True when a game on this board can be played with this code.
bool FitsBoard(QStringView code, int boardSize);

// Digits written full width ("3" -> "３", 12 -> "１２").
QString FullWidth(int number);

// The handicap line of proposed conditions ("手合い：あなたが黒です。", ...);
// empty for a code outside the table.
QString ProposedHandicapText(QStringView code);
// The handicap line of decided conditions ("手合い：相手が３子置です。", ...).
QString DecidedHandicapText(QStringView code);
// "持時間：３０分", "持時間：NHK方式", "持時間：制限なし".
QString TimeText(QStringView code);
// Whether the time-over line is shown at all for this time code.
bool HasTimeOver(QStringView timeCode);
// The lobby's wording ("時間切れ処理：即負け終了です。") and the
// match-conditions window's ("時間切れ措置：即負け終了です。").
QString LobbyTimeOverText(QStringView code);
QString WindowTimeOverText(QStringView code);
// "コ　ミ：黒６目半コミ出し。", "コ　ミ：なし。（ジゴ白勝ち）", ...; empty for
// a text that is no komi code.
QString KomiText(QStringView komi);
// The komi as a record writes it, positive when black gives it: 6.5 for
// "K65", -0.5 for "S05"; margins of 70 and more are the reverse komi the
// text shows ("S70" -12.5, "S72" -36.5).
double KomiPoints(QStringView komi);

// The komi as the count adds it: whole points to each side; the half point
// that every code but "K00" carries is settled by the result (a drawn count
// goes to white). Derived from KomiPoints, so the text, the count and the
// records always agree.
struct KomiCount {
    int black = 0;
    int white = 0;
    bool half = false;
};
KomiCount KomiAdded(QStringView komi);

} // namespace kobanza::wire::codes
