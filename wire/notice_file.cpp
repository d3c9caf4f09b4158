/*
 * Reads and writes the notice file, a text of keyword-marked entries that carry server addresses,
 * a version, a management web address, a port, clock settings, tournament settings, a club room
 * and notice texts. ParseNotice runs one extractor per entry on a working copy of the text, each
 * finding its keyword by searching rather than by line, so entries may come in any order and a
 * missing keyword leaves its values untouched. parseVersion cuts the copy down to what follows the
 * version entry, so the extractors that run after it see only that part. NoticeFileText writes
 * each entry on its own CRLF-ended line.
 */
#include "wire/notice_file.h"

#include "wire/portcode.h"

#include <QUrl>

namespace kobanza::wire {

namespace {

const QString kCr = QStringLiteral("\r");

// The text from `from` to the next CR or LF (or the end).
QString restOfLine(const QString &text, qsizetype from)
{
    qsizetype end = from;
    // Stopping at CR or LF keeps an entry's fields from running into the next line.
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.mid(from, end - from);
}

// The leading decimal number of a text, skipping leading blanks; -1 if none.
int leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qsizetype j = i;
    // At most six digits are read: "  0012ab" gives 12.
    while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' && j - i < 6)
        ++j;
    return j > i ? text.mid(i, j - i).toInt() : -1;
}

// The number that stands right before position `pos` (digits only); -1 if none.
int numberBefore(const QString &text, qsizetype pos)
{
    qsizetype j = pos;
    // Walks back over at most four digits: "12" just before the position gives 12, and no digit
    // there gives -1.
    while (j > 0 && text[j - 1] >= u'0' && text[j - 1] <= u'9' && pos - j < 4)
        --j;
    return j < pos ? text.mid(j, pos - j).toInt() : -1;
}

void parseAddresses(const QString &text, ParsedNotice &n)
{
    // The keyword's own text is field 0 of the "y"-split, so the four addresses are fields 1 to 4,
    // and a missing field becomes empty.
    const qsizetype at = text.indexOf(QStringLiteral("N0K0hc"));
    if (at < 0)
        return;
    const QStringList fields = restOfLine(text, at).split(u'y');
    auto field = [&](int i) { return i < fields.size() ? fields[i].trimmed() : QString(); };
    NoticeValues &v = n.values;
    v.rankingAddress = field(1);
    v.generalAddress = field(2);
    v.rankingSpare = field(3);
    v.generalSpare = field(4);
    // A leading "n" is stripped and sets serverStopped, to 1 for the ranking address and 2 for the
    // general one; when both carry it, 2 is kept.
    if (v.rankingAddress.startsWith(u'n')) {
        v.rankingAddress.remove(0, 1);
        v.serverStopped = 1;
    }
    if (v.generalAddress.startsWith(u'n')) {
        v.generalAddress.remove(0, 1);
        v.serverStopped = 2;
    }
    n.hasAddresses = true;
}

void parsePeriod(const QString &text, NoticeValues &v)
{
    // The tournament name ends in one of two marks, and it runs from the last "「" within 20
    // characters before the mark.
    qsizetype mark = text.indexOf(QStringLiteral("大会」"));
    qsizetype markLength = 3;
    if (mark < 0) {
        mark = text.indexOf(QStringLiteral("戦」"));
        markLength = 2;
    }
    if (mark < 0)
        return;
    const qsizetype close = mark + markLength - 1; // the "」" of the mark
    const qsizetype open = text.lastIndexOf(u'「', mark);
    if (open >= 0 && mark - open <= 20)
        v.tournamentName = text.mid(open, close - open + 1);
    // Up to 80 characters after the name are searched, with full-width digits narrowed first so
    // that "１２月" reads as 12.
    const QString after = NarrowDigits(text.mid(close + 1, 80));
    const qsizetype m1 = after.indexOf(u'月');
    const qsizetype d1 = m1 >= 0 ? after.indexOf(u'日', m1) : -1;
    if (m1 < 0 || d1 < 0)
        return;
    v.startMonth = numberBefore(after, m1);
    v.startDay = numberBefore(after, d1);
    // Any of three tilde forms separates the start date from the end date.
    qsizetype tilde = after.indexOf(u'～', d1);
    if (tilde < 0)
        tilde = after.indexOf(u'〜', d1);
    if (tilde < 0)
        tilde = after.indexOf(u'~', d1);
    if (tilde < 0)
        return;
    const qsizetype m2 = after.indexOf(u'月', tilde);
    const qsizetype d2 = m2 >= 0 ? after.indexOf(u'日', m2) : -1;
    if (m2 < 0 || d2 < 0)
        return;
    v.endMonth = numberBefore(after, m2);
    v.endDay = numberBefore(after, d2);
    // Once both dates are read, any month outside 1..12 or day outside 1..31 clears all four
    // values; "「X大会」３月１日～３月５日" gives 3/1 to 3/5.
    if (v.startMonth < 1 || v.startMonth > 12 || v.endMonth < 1 || v.endMonth > 12
        || v.startDay < 1 || v.startDay > 31 || v.endDay < 1 || v.endDay > 31) {
        v.startMonth = v.startDay = v.endMonth = v.endDay = 0;
    }
}

} // namespace

QString NarrowDigits(const QString &text)
{
    // Only U+FF10..U+FF19 change, each to its ASCII digit.
    QString out = text;
    for (QChar &c : out)
        if (c >= u'０' && c <= u'９')
            c = QChar(char16_t(u'0' + (c.unicode() - u'０')));
    return out;
}

bool IsWebBaseUrl(const QString &text)
{
    // The address must end in "/", parse in strict mode, use http or https, have a host and carry
    // no user info.
    if (!text.endsWith(u'/'))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty() && url.userInfo().isEmpty();
}

namespace {

// Management address: only a plain web address is taken, as it receives
// the members' passwords.
void parseManagementAddress(const QString &text, ParsedNotice &n)
{
    // The address is the field between the first two ";" after the keyword; one that fails
    // IsWebBaseUrl is dropped and managementAddress is left as it was.
    const qsizetype k = text.indexOf(QStringLiteral("kanri"));
    if (k < 0)
        return;
    const qsizetype a = text.indexOf(u';', k);
    const qsizetype b = a >= 0 ? text.indexOf(u';', a + 1) : -1;
    if (b > a) {
        const QString address = text.mid(a + 1, b - a - 1).trimmed();
        if (IsWebBaseUrl(address))
            n.managementAddress = address;
    }
}

// The version line; what follows it is the rest of the file.
void parseVersion(QString &text, NoticeValues &v)
{
    const qsizetype k = text.indexOf(QStringLiteral("version"));
    if (k < 0)
        return;
    // The version lies between the first two ":" after the keyword, and the one character after
    // the second ":" is the mandatory flag. "version:V:1" followed by CRLF gives "V" and "1", and
    // the text is then cut to start right after the flag.
    const qsizetype a = text.indexOf(u':', k);
    const qsizetype b = a >= 0 ? text.indexOf(u':', a + 1) : -1;
    if (b > a) {
        v.newVersion = text.mid(a + 1, b - a - 1);
        v.versionMandatory = text.mid(b + 1, 1);
        text = text.mid(b + 2);
    }
}

void parsePortAndClock(const QString &text, NoticeValues &v)
{
    // The two characters after "TOLVAR" encode the port, and the check k + 7 < size ensures both
    // exist.
    if (const qsizetype k = text.indexOf(QStringLiteral("TOLVAR")); k >= 0 && k + 7 < text.size()) {
        // A port outside 1..65535 is ignored.
        if (const auto port = portcode::decodePort(text[k + 6], text[k + 7]))
            v.serverPort = *port;
    }
    if (const qsizetype k = text.indexOf(QStringLiteral("tokeishudou")); k >= 0) {
        const qsizetype semi = text.indexOf(u';', k);
        // The ";" must lie within 15 characters of the keyword and have two characters after it:
        // "1" first sets the manual flag, and the second is read as a digit, or 0 when it is not
        // one.
        if (semi >= 0 && semi - k <= 15 && semi + 2 < text.size()) {
            v.clockManualFlag = text[semi + 1] == u'1';
            v.clockManualDigit = text[semi + 2].isDigit() ? text[semi + 2].digitValue() : 0;
        }
    }
}

// The list after an eight-letter keyword and its separator, up to ";".
QString keywordList(const QString &text, const QString &keyword)
{
    const qsizetype k = text.indexOf(keyword);
    if (k < 0)
        return {};
    // k + 9 skips an eight-letter keyword and its separator, so "jidomiss=a,b;" gives "a,b".
    const qsizetype from = k + 9;
    const qsizetype semi = text.indexOf(u';', from);
    if (from > text.size() || semi < 0)
        return {};
    return text.mid(from, semi - from);
}

void parseTournament(const QString &text, NoticeValues &v)
{
    if (const qsizetype k = text.indexOf(QStringLiteral("bansize")); k >= 0) {
        // The two characters after "bansize" and its separator give the board size, kept only for
        // 9, 13, 19 or 21; up to eight characters after them give the point limit, so
        // "bansize;191500" gives 19 and 1500.
        const int size = leadingNumber(text.mid(k + 8, 2));
        if (size == 9 || size == 13 || size == 19 || size == 21)
            v.tournamentBoardSize = size;
        const int limit = leadingNumber(text.mid(k + 10, 8));
        if (limit >= 0)
            v.tournamentLimitPoints = limit;
    }
    if (const qsizetype k = text.indexOf(QStringLiteral("taikai;")); k >= 0) {
        // After "taikai;" the fields sit at fixed positions: two characters of entry code, one
        // digit of limit (0 when not a digit), one character of kind and three of time code.
        v.tournamentEntryCode = text.mid(k + 7, 2);
        const QString limit = text.mid(k + 9, 1);
        v.sameOpponentLimit = limit.size() == 1 && limit[0].isDigit() ? limit[0].digitValue() : 0;
        v.tournamentKind = text.mid(k + 10, 1);
        v.tournamentTimeCode = text.mid(k + 11, 3);
    }
}

void parseClubRoom(const QString &text, ParsedNotice &n)
{
    const qsizetype k = text.indexOf(QStringLiteral("ROOM"));
    if (k < 0)
        return;
    // The fields are the keyword, the caption, the key with an optional leading "N" and the
    // description; with fewer than three fields nothing is set.
    const QStringList fields = restOfLine(text, k).split(u';');
    if (fields.size() >= 3) {
        NoticeValues &v = n.values;
        v.clubRoomCaption = fields[1];
        const QString keyField = fields[2];
        v.clubRoomRealName = keyField.startsWith(u'N');
        // The key is the last three characters of its field, after any "N".
        v.clubRoomKey = keyField.right(3);
        v.clubRoomDescription = fields.size() >= 4 ? fields[3] : QString();
        n.hasClubRoom = true;
    }
}

// The notice text starts on the line after its keyword; the urgent notice
// runs from its keyword to "！".
void parseNoticeTexts(const QString &text, NoticeValues &v)
{
    if (const qsizetype k = text.indexOf(QStringLiteral("表示：")); k >= 0) {
        v.hasNoticeText = true;
        // The notice text runs from just after this keyword's line break to the end of the file,
        // so this entry has to come last; NoticeFileText writes it last.
        qsizetype from = k + 3;
        if (text.mid(from, 2) == QLatin1String("\r\n"))
            from += 2;
        else if (from < text.size() && (text[from] == u'\r' || text[from] == u'\n'))
            from += 1;
        v.noticeText = text.mid(from);
    }
    if (const qsizetype k = text.indexOf(QStringLiteral("急告：")); k >= 0) {
        // The urgent text needs its closing "！"; without it, hasUrgent stays unset.
        const qsizetype end = text.indexOf(u'！', k + 3);
        if (end >= 0) {
            v.hasUrgent = true;
            v.urgentText = text.mid(k + 3, end - k - 3);
        }
    }
}

} // namespace

ParsedNotice ParseNotice(const QString &body)
{
    ParsedNotice n;
    QString text = body;
    // The management address is read before parseVersion cuts the text, so it is found even when
    // it is written before the version entry.
    parseManagementAddress(text, n);
    parseVersion(text, n.values);
    parseAddresses(text, n);
    parsePortAndClock(text, n.values);
    n.jidoMiss = keywordList(text, QStringLiteral("jidomiss"));
    n.jidoGood = keywordList(text, QStringLiteral("jidogood"));
    parseTournament(text, n.values);
    parseClubRoom(text, n);
    parseNoticeTexts(text, n.values);
    // The period is searched in the same cut text, including inside the notice text.
    parsePeriod(text, n.values);
    return n;
}

QString NoticeFileText(const NoticeContent &c)
{
    const QString crlf = QStringLiteral("\r\n");
    // With mandatory set, the version entry is "version:V:1".
    QString t = QStringLiteral("version:") + c.version + u':' + (c.versionMandatory ? u'1' : u'0') + crlf;
    t += QStringLiteral("kanri;") + c.webBase + u';' + crlf;
    // The "y" after the keyword keeps the addresses in fields 1 to 4, and a stopped server gets
    // the "n" prefix that parseAddresses strips.
    t += QStringLiteral("N0K0hc") + u'y' + (c.rankingStopped ? QStringLiteral("n") : QString()) + c.rankingAddress
         + u'y' + (c.generalStopped ? QStringLiteral("n") : QString()) + c.generalAddress + u'y' + c.rankingSpare
         + u'y' + c.generalSpare + u'y' + crlf;
    // A port that encodePort refuses leaves the entry with no code after the keyword.
    t += QStringLiteral("TOLVAR") + portcode::encodePort(c.gamePort).value_or(QString()) + crlf;
    t += QStringLiteral("tokeishudou;") + c.clockManual + crlf;
    t += QStringLiteral("jidomiss=") + c.jidoMiss + u';' + crlf;
    t += QStringLiteral("jidogood=") + c.jidoGood + u';' + crlf;
    // The board size is zero-padded to two digits and the limit is not padded, which matches the
    // parser reading two characters and then a leading number.
    t += QStringLiteral("bansize;%1%2").arg(c.tournamentBoardSize, 2, 10, QLatin1Char('0')).arg(c.tournamentLimitPoints)
         + crlf;
    t += QStringLiteral("ROOM;") + c.clubRoomCaption + u';' + (c.clubRoomRealName ? QStringLiteral("N") : QString())
         + c.clubRoomKey + u';' + c.clubRoomDescription + u';' + crlf;
    t += QStringLiteral("taikai;") + c.tournamentEntryCode + QString::number(c.sameOpponentLimit) + c.tournamentKind
         + c.tournamentTimeCode + crlf;
    // The period line is written only when a name is set, and the parser finds it only when the
    // name ends in one of its marks.
    if (!c.tournamentName.isEmpty())
        t += QStringLiteral("「%1」%2月%3日～%4月%5日")
                 .arg(c.tournamentName)
                 .arg(c.startMonth)
                 .arg(c.startDay)
                 .arg(c.endMonth)
                 .arg(c.endDay)
             + crlf;
    if (!c.urgentText.isEmpty())
        t += QStringLiteral("急告：") + c.urgentText + QStringLiteral("！") + crlf;
    // The notice text starts on the line after its keyword.
    t += QStringLiteral("表示：") + crlf + c.noticeText;
    return t;
}

} // namespace kobanza::wire
