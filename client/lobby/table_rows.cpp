/*
 * Turns parsed table lines into TableRow fields. ApplyTableLine dispatches on the line kind. A
 * vacant line resets the row but keeps its number. Waiting and adjourned lines rewrite the first
 * label from the offer. A game line sets the state from its flags, splits the labels at "対" and
 * trims them by room. StatusText gives each state's caption, and TableRow::setState keeps status
 * in step with state.
 */
#include "lobby/table_rows.h"

#include "wire/grades.h"

#include <cmath>

namespace kobanza {

namespace {

int roundedNumber(QStringView text) { return int(std::lround(LeadingNumber(text))); }

// Removes the grade (numeral and "段", or one or two digits and "級") from
// a label.
void cutGrade(QString &label)
{
    // Requiring dan >= 1 ensures a numeral precedes "段". Removing two characters from dan - 1
    // drops that numeral and "段", e.g. "三段" goes and the name stays.
    if (const qsizetype dan = label.indexOf(u'段'); dan >= 1) {
        label.remove(dan - 1, 2);
    } else if (const qsizetype kyu = label.indexOf(u'級'); kyu >= 1) {
        // When TwoDigitKyuBefore reports two digits, three characters go (e.g. "10級"); otherwise
        // one digit and "級".
        if (TwoDigitKyuBefore(label, kyu))
            label.remove(kyu - 2, 3);
        else
            label.remove(kyu - 1, 2);
    }
}

// What a waiting label shows of the offer: a reservation, a board other
// than 19 lines, or else the wish.
QString offerSuffix(const TableRow &row, bool reserved)
{
    // A reservation outranks the board size, and the size outranks the wish. A 19-line board with
    // no wish adds nothing.
    if (reserved)
        return QStringLiteral(" 予約対局");
    switch (row.offeredBoardSize) {
    case 9:
        return QStringLiteral("(９路盤）");
    case 13:
        return QStringLiteral("(13路盤）");
    case 21:
        return QStringLiteral("(21路盤）");
    }
    switch (row.wish) {
    case 2:
        return QStringLiteral(" 同じくらいの人と");
    case 4:
        return QStringLiteral(" 少し上の人と");
    case 5:
        return QStringLiteral(" 少し下の人と");
    case 6:
        return QStringLiteral(" 教えて下さい");
    }
    return {};
}

void applyWaiting(TableRow &row, const lobbymsg::TableLine &line)
{
    // Clears every game field, so a table that held a game keeps no leftover labels, ids or moves.
    row.setState(TableState::Waiting);
    row.secondLabel.clear();
    row.spectators.clear();
    row.moves.clear();
    row.firstColour = LabelColour::Red;
    row.secondColour = LabelColour::Plain;
    row.secondId.clear();
    row.firstPlayerName.clear();
    row.secondPlayerName.clear();
    // The line describes the waiting member's whole offer.
    row.wish = 0;
    row.offeredBoardSize = 19;
    row.sameDirection = false;
    if (line.hasStar) {
        row.firstId = line.firstId;
        // With a star, the points come from the first four characters after the id.
        row.waitingPoints = roundedNumber(QStringView(line.afterId).left(4));
    }
    bool reserved = false;
    // The character after the first one in field1 is the offer code. Codes 1, 2, 4 and 5 also
    // replace the points with field1's last four characters. Code 6 sets the wish but keeps the
    // points, and any other code changes neither.
    if (line.percent && line.field1.size() >= 2) {
        const QChar code = line.field1[1];
        if (code == u'1')
            reserved = true;
        else if (code == u'2' || code == u'4' || code == u'5' || code == u'6')
            row.wish = code.unicode() - u'0';
        if (code == u'1' || code == u'2' || code == u'4' || code == u'5')
            row.waitingPoints = roundedNumber(QStringView(line.field1).right(4));
    }
    // A '#' followed by "09", "13" or "21" sets the board size. Any other pair keeps 19.
    if (const qsizetype hash = line.field1.indexOf(u'#'); hash >= 0) {
        const QStringView size = QStringView(line.field1).mid(hash + 1, 2);
        if (size == u"09")
            row.offeredBoardSize = 9;
        else if (size == u"13")
            row.offeredBoardSize = 13;
        else if (size == u"21")
            row.offeredBoardSize = 21;
    }
    QString label = line.field2;
    // A leading '#' on the label marks the same-direction board and is not shown.
    if (label.startsWith(u'#')) {
        row.sameDirection = true;
        label.remove(0, 1);
    }
    row.firstLabel = label + offerSuffix(row, reserved);
}

void applyAdjourned(TableRow &row, const lobbymsg::TableLine &line)
{
    row.setState(TableState::Adjourned);
    row.secondLabel.clear();
    row.spectators.clear();
    row.moves.clear();
    row.firstColour = LabelColour::Red;
    row.secondColour = LabelColour::Plain;
    if (line.hasStar)
        row.firstId = line.firstId;
    // The name before its grade; the opponent's part in "(対" is not read for it.
    const qsizetype opponent = line.field2.indexOf(u"(対");
    const QString name = SplitNameAndGrade(opponent >= 0 ? line.field2.left(opponent) : line.field2).name;
    row.firstLabel = name + QStringLiteral(" 打掛再開") + (opponent >= 0 ? line.field2.mid(opponent) : QString());
}

void applyGame(TableRow &row, const lobbymsg::TableLine &line, const TableLineContext &context)
{
    // The flags are checked in this order, and each later one overrides the state set before it.
    // For example, a line with both end and fight ends as Playing. A line with no flag keeps the
    // row's previous state.
    if (line.nego && !context.waiting)
        row.setState(TableState::Negotiating);
    if (line.end)
        row.setState(TableState::Ended);
    if (line.shori)
        row.setState(TableState::Processing);
    if (line.kentou) {
        row.setState(TableState::Reviewing);
        if (line.nkentou)
            row.noReview = true;
    }
    if (line.fight) {
        row.setState(TableState::Playing);
        if (line.nfight)
            row.noWatch = true;
        row.moves = line.moves;
    }
    row.firstColour = LabelColour::Blue;
    row.secondColour = LabelColour::Blue;

    const int people = roundedNumber(line.field3);
    // The shown count is two less than field3. For example, 5 gives "3", and 2 or less gives an
    // empty count.
    row.spectators = people >= 3 ? QString::number(people - 2) : QString();

    // The first label is the trimmed text before the first "対", with a leading '#' dropped. The
    // second keeps "対" at its front. Without "対", both labels keep their previous text.
    if (const qsizetype versus = line.field2.indexOf(u'対'); versus >= 0) {
        QString first = line.field2.left(versus).trimmed();
        if (first.startsWith(u'#'))
            first.remove(0, 1);
        row.firstLabel = first;
        row.secondLabel = line.field2.mid(versus);
        if (line.hasStar) {
            row.firstId = line.firstId;
            row.secondId = line.afterId;
        }
    }

    if (context.narrowGeneralRoom) {
        if (const qsizetype blank = row.firstLabel.indexOf(u' '); blank >= 0)
            row.firstLabel.remove(blank, 1);
        // The search starts at index 2, skipping "対" and the character after it, and removes the
        // first blank found after that.
        if (const qsizetype blank = row.secondLabel.indexOf(u' ', 2); blank >= 0)
            row.secondLabel.remove(blank, 1);
    }

    if (context.rankingRoom) {
        // The name is the text before the last blank preceding "位", or everything before "位" when
        // there is no blank. It is trimmed, and then the grade is cut from the label.
        if (const qsizetype rank = row.firstLabel.indexOf(u'位'); rank >= 0) {
            const qsizetype blank = row.firstLabel.lastIndexOf(u' ', rank);
            row.firstPlayerName = row.firstLabel.left(blank < 0 ? rank : blank).trimmed();
            cutGrade(row.firstLabel);
        }
        if (const qsizetype rank = row.secondLabel.indexOf(u'位'); rank >= 0) {
            const qsizetype blank = row.secondLabel.lastIndexOf(u' ', rank);
            // The name starts at 1 to skip the leading "対".
            row.secondPlayerName = row.secondLabel.mid(1, (blank < 0 ? rank : blank) - 1).trimmed();
            cutGrade(row.secondLabel);
        }
    }
}

} // namespace

// Waiting and Adjourned share one caption. A value outside the enum gives an empty string.
QString StatusText(TableState state)
{
    switch (state) {
    case TableState::Vacant:
        return QStringLiteral("空席");
    case TableState::Waiting:
    case TableState::Adjourned:
        return QStringLiteral("対局待");
    case TableState::Negotiating:
        return QStringLiteral("交渉中");
    case TableState::Playing:
        return QStringLiteral("対局中");
    case TableState::Reviewing:
        return QStringLiteral("検討中");
    case TableState::Ended:
        return QStringLiteral("終了");
    case TableState::Processing:
        return QStringLiteral("処理中");
    case TableState::OwnWaiting:
        return QStringLiteral("待状態");
    case TableState::Applied:
        return QStringLiteral("申込有");
    }
    return {};
}

int TableRow::spectatorCount() const
{
    // An empty string means no spectators; otherwise the leading number is rounded.
    return spectators.isEmpty() ? 0 : roundedNumber(spectators);
}

void ApplyTableLine(TableRow &row, const lobbymsg::TableLine &line, const TableLineContext &context)
{
    using Kind = lobbymsg::TableLine::Kind;
    switch (line.kind) {
    case Kind::Vacant: {
        // The table index is fixed, so it survives the reset to defaults.
        const int number = row.number;
        row = TableRow{};
        row.number = number;
        return;
    }
    case Kind::Waiting:
        applyWaiting(row, line);
        return;
    case Kind::Adjourned:
        applyAdjourned(row, line);
        return;
    case Kind::Game:
        applyGame(row, line, context);
        return;
    }
}

} // namespace kobanza
