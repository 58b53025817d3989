#pragma once

#include <QByteArray>
#include <QtEndian>

// PNG files built byte by byte, for pictures no encoder writes: image data that inflates to
// more or less than the header declares.
namespace brisvane::testing::png {

struct Header
{
    quint32 width = 64;
    quint32 height = 32;
    quint8 depth = 8;
    quint8 colourType = 6; // RGBA
    quint8 interlace = 0;
};

inline quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// A whole file: the header, one image data chunk holding `data`, the end.
inline QByteArray file(const Header &header, const QByteArray &data)
{
    QByteArray fields = bigEndian(header.width) + bigEndian(header.height);
    fields += char(header.depth);
    fields += char(header.colourType);
    fields += QByteArray(2, '\0'); // deflate, adaptive filtering
    fields += char(header.interlace);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", fields) + chunk("IDAT", data) + chunk("IEND", {});
}

// `count` zero bytes as a zlib stream (qCompress puts their count in front of one).
inline QByteArray deflatedZeros(qint64 count) { return qCompress(QByteArray(qsizetype(count), '\0'), 9).mid(4); }

// A file whose image data inflates to `inflated` zero bytes: filter byte 0 and black pixels
// on every row, and, past what the header declares, only more zeros.
inline QByteArray zeroFilled(const Header &header, qint64 inflated) { return file(header, deflatedZeros(inflated)); }

// What the rows of an RGBA picture of 8 bits a channel inflate to.
inline qint64 rgbaRows(quint32 width, quint32 height) { return qint64(height) * (1 + 4 * qint64(width)); }

// 64 × 32 px declared, a few kilobytes on the wire, and image data that inflates to 8 MiB
// past its rows: Qt's reader decodes it whole (and a file of under 2 MB stretches that to
// gigabytes).
inline QByteArray inflatingFarPastItsHeader() { return zeroFilled({}, rgbaRows(64, 32) + 8 * 1024 * 1024); }

} // namespace brisvane::testing::png
