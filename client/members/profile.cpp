/*
 * Converts a Profile to and from its one-line text. text() encodes each item through kEscapes and
 * joins the items with ";", and fromText splits the text and decodes each item. fromAnswer also
 * strips a leading marker from the full name.
 */
#include "members/profile.h"

#include <QStringList>

namespace kobanza {

namespace {

struct Escape {
    QChar plain;
    const char16_t *coded;
};

// "%" first when encoding, last when decoding.
constexpr std::array<Escape, 4> kEscapes = {{
    {u'%', u"%25"}, {u';', u"%3B"}, {u'\r', u"%0D"}, {u'\n', u"%0A"}}};

} // namespace

QString Profile::encodeItem(const QString &item)
{
    QString out;
    out.reserve(item.size());
    for (QChar c : item) {
        bool escaped = false;
        for (const Escape &e : kEscapes)
            if (c == e.plain) {
                out += QString::fromUtf16(e.coded);
                escaped = true;
                break;
            }
        if (!escaped)
            out += c;
    }
    return out;
}

QString Profile::decodeItem(const QString &item)
{
    QString out;
    out.reserve(item.size());
    for (qsizetype i = 0; i < item.size(); ++i) {
        bool decoded = false;
        if (item[i] == u'%')
            for (const Escape &e : kEscapes)
                if (QStringView(item).mid(i, 3).compare(QStringView(e.coded), Qt::CaseInsensitive) == 0) {
                    out += e.plain;
                    // Skips the two code characters; the loop's increment skips the third.
                    i += 2;
                    decoded = true;
                    break;
                }
        if (!decoded)
            out += item[i];
    }
    return out;
}

QString Profile::text() const
{
    QStringList parts;
    for (const QString &item : items)
        parts.append(encodeItem(item));
    return parts.join(u';');
}

Profile Profile::fromText(const QString &text)
{
    Profile p;
    const QStringList parts = text.split(u';');
    for (int i = 0; i < kItems && i < parts.size(); ++i)
        p.items[size_t(i)] = i == Comment ? parts.mid(i).join(u';') : parts[i];
    for (QString &item : p.items)
        item = decodeItem(item);
    return p;
}

Profile Profile::fromAnswer(const QString &text)
{
    Profile p = fromText(text);
    QString &name = p.items[FullName];
    // Only one leading marker character is removed.
    if (name.startsWith(u'$') || name.startsWith(u'\\'))
        name.remove(0, 1);
    return p;
}

} // namespace kobanza
