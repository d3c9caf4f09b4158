#pragma once

#include <QByteArray>
#include <QString>

// The Japanese Windows code page (CP932), used on the wire, in HTTP bodies
// and in the local files. Byte 0x5C stays the backslash and 0x7E the tilde,
// as the club's peers expect. Bytes that are not CP932 decode to U+FFFD;
// characters that CP932 cannot hold encode as "?".
namespace kobanza::cp932 {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// Number of bytes the text takes in CP932 (what the club calls its length
// "in Shift_JIS"): one for ASCII and half-width katakana, two for the rest.
int byteLength(QStringView text);

} // namespace kobanza::cp932
