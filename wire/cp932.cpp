/*
 * Converts between text and CP932 bytes through tables built on first use from the C library's
 * iconv converter. decode, encode and byteLength read the same tables, and byteLength counts
 * exactly the bytes encode writes, one for each "?" standing in for an unmapped character. When no
 * converter opens, only ASCII maps and every other byte decodes to U+FFFD.
 */
#include "wire/cp932.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <vector>

namespace kobanza::cp932 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr quint16 kUnmapped = 0;

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Both directions as flat tables, filled once from the C library's CP932
// converter: decoding a line is then one lookup per character.
struct Tables {
    std::array<char16_t, 256> single{};             // single bytes; 0xFFFD for lead or unused bytes
    std::vector<char16_t> dbcs = std::vector<char16_t>(0x10000, kReplacement); // lead<<8|trail
    // An entry of 0 means unmapped. Units below 0x80 bypass this table in encode and byteLength,
    // so NUL is never looked up.
    std::vector<quint16> toCp932 = std::vector<quint16>(0x10000, kUnmapped);   // UTF-16 unit -> bytes

    Tables()
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            // No converter: fall back to ASCII only.
            for (int b = 0; b < 0x80; ++b)
                single[b] = char16_t(b);
            for (int b = 0x80; b < 0x100; ++b)
                single[b] = kReplacement;
            for (int b = 0; b < 0x80; ++b)
                toCp932[b] = quint16(b);
            return;
        }
        auto convert = [cd](const unsigned char *in, size_t len) -> int {
            // Yields the one UTF-16 unit of a sequence, or -1 if the input does not convert fully
            // or gives other than exactly one unit, so characters that need a surrogate pair stay
            // unmapped. The first iconv call resets the converter's state between lookups.
            char16_t out[4];
            char *inPtr = reinterpret_cast<char *>(const_cast<unsigned char *>(in));
            char *outPtr = reinterpret_cast<char *>(out);
            size_t inLeft = len, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
                return -1;
            if (sizeof out - outLeft != 2)
                return -1;
            return out[0];
        };
        for (int b = 0; b < 0x100; ++b) {
            const unsigned char in = static_cast<unsigned char>(b);
            // Lead bytes are not converted alone and keep U+FFFD as single bytes; among the rest,
            // the first byte to give a unit is the one it encodes back to.
            const int u = isLeadByte(in) ? -1 : convert(&in, 1);
            single[b] = u < 0 ? kReplacement : char16_t(u);
            if (u >= 0 && toCp932[u] == kUnmapped)
                toCp932[u] = quint16(b);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLeadByte(static_cast<unsigned char>(lead)))
                continue;
            // Pairs the converter rejects keep U+FFFD.
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                const int u = convert(in, 2);
                if (u < 0)
                    continue;
                dbcs[(lead << 8) | trail] = char16_t(u);
                // The first code of a character wins (NEC and IBM duplicates map back to one).
                if (toCp932[u] == kUnmapped)
                    toCp932[u] = quint16((lead << 8) | trail);
            }
        }
        iconv_close(cd);
        toCp932[0] = 0; // NUL stays NUL
    }
};

const Tables &tables()
{
    // The static is initialised once, on the first call, even with concurrent callers.
    static const Tables t;
    return t;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    const Tables &t = tables();
    // Each byte gives at most one unit, so the byte count bounds the output; truncate drops the
    // unused rest.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype len = bytes.size();
    for (qsizetype i = 0; i < len; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            dst[n++] = char16_t(b);
        } else if (isLeadByte(b) && i + 1 < len && p[i + 1] >= 0x40 && p[i + 1] <= 0xFC && p[i + 1] != 0x7F) {
            dst[n++] = t.dbcs[(b << 8) | p[i + 1]];
            ++i;
        } else {
            dst[n++] = t.single[b];
        }
    }
    out.truncate(n);
    return out;
}

QByteArray encode(QStringView text)
{
    const Tables &t = tables();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        const quint16 code = t.toCp932[c];
        if (code == kUnmapped) {
            out.append('?');
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i; // one "?" for the whole character
        } else if (code > 0xFF) {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        } else {
            out.append(char(code));
        }
    }
    return out;
}

int byteLength(QStringView text)
{
    const Tables &t = tables();
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            ++n;
            continue;
        }
        const quint16 code = t.toCp932[c];
        if (code == kUnmapped && QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // Mirrors encode: an unmapped unit counts one byte for its "?", and an unmapped surrogate
        // pair counts one in all.
        n += code > 0xFF ? 2 : 1;
    }
    return n;
}

} // namespace kobanza::cp932
