#pragma once

#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The lines of a post-game review: white replays the game's record move by
// move to black and to third parties who joined, either side shows
// variations, and the club sends a joining third party the moves so far.
// The erase ("/KESI"), the acknowledgement ("/DOK") and the comment
// ("/COMMENT") are game lines (game_lines.h); the request and its answers
// ("/HANSEI", "/HANSEIOK", "/HANSEIOK*", "/HANSEINO") too.
//
// A point code here is four digits, a pass "0000" included; the record's
// codes of columns 1 to 9 may carry the offset 2000.
namespace kobanza::wire::review {

enum class Command {
    Replay,        // "/KDAT:" tag colour code: one move of the record
    VariationMove, // "/H1", "/H2", "/H3" + colour + code
    ShowVariation, // "/HENKAH1", "/HENKAH2", "/HENKAH3"
    EndVariation,  // "/OWAHENKA"
    RecordEnd,     // "/owa"
    Back,          // "/BACK"
    Joined,        // "/KENTOUSANKA" + the joining member's text
};

// A review line, read once.
struct ReviewLine {
    Command command = Command::RecordEnd;
    QChar tag;                             // Replay
    std::optional<StoneColour> colour;     // Replay, VariationMove
    QString code;                          // Replay, VariationMove: the four digits
    int variation = 0;                     // VariationMove, ShowVariation: 1, 2 or 3
    QString text;                          // Joined: what follows the keyword
    friend bool operator==(const ReviewLine &, const ReviewLine &) = default;
};

// True for four digits that name a pass or a point of a board of at most
// 21 lines, the record's offset of 2000 allowed.
bool IsReviewPointCode(QStringView code);

QString ReplayLine(QChar tag, StoneColour colour, const QString &code);
QString VariationMoveLine(int variation, StoneColour colour, const QString &code);
QString ShowVariationLine(int variation);
QString EndVariationLine();
QString RecordEndLine();
QString BackLine();
QString JoinedLine(const QString &text);

// Reads a review line (the whole text after the sender's ":"). Nothing
// for any other text, or a known keyword whose fields do not read.
std::optional<ReviewLine> ParseReviewText(QStringView text);

// "KEN:" + the moves so far, each a colour letter and a point code,
// separated by ":" ("KEN:K1604:S0404"; "KEN:" alone before the first move).
struct RecordEntry {
    StoneColour colour = StoneColour::Black;
    QString code;
    friend bool operator==(const RecordEntry &, const RecordEntry &) = default;
};
QString RecordLine(const QList<RecordEntry> &entries);
// Nothing when the line is no "KEN:" line or any entry does not read.
std::optional<QList<RecordEntry>> ParseRecordLine(QStringView line);

} // namespace kobanza::wire::review
