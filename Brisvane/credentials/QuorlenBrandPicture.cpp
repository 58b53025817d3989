#include "credentials/QuorlenBrandPicture.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <initializer_list>

#include <zlib.h>

namespace brisvane::brandPicture {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kHeaderBytes = 24;
constexpr qsizetype kWholeHeaderBytes = 29; // through the interlace method
// The largest sound picture, 2048 × 2048 px at 8 bytes a pixel, in megabytes.
constexpr int kAllocationLimitMb = 32;

bool sideFits(int side) { return side >= 1 && side <= kMaxSide; }

// Bits a pixel takes for a PNG colour type and bit depth; none for a pair PNG does not allow.
std::optional<int> bitsPerPixel(int colourType, int depth)
{
    const auto depthIn = [depth](std::initializer_list<int> allowed) {
        return std::find(allowed.begin(), allowed.end(), depth) != allowed.end();
    };
    switch (colourType) {
    case 0: return depthIn({1, 2, 4, 8, 16}) ? std::optional(depth) : std::nullopt;
    case 3: return depthIn({1, 2, 4, 8}) ? std::optional(depth) : std::nullopt;
    case 2: return depthIn({8, 16}) ? std::optional(3 * depth) : std::nullopt;
    case 4: return depthIn({8, 16}) ? std::optional(2 * depth) : std::nullopt;
    case 6: return depthIn({8, 16}) ? std::optional(4 * depth) : std::nullopt;
    default: return std::nullopt;
    }
}

// Rows of `width` px, each with its filter byte; an empty pass has no rows at all.
qint64 passBytes(qint64 width, qint64 height, int bits)
{
    if (width == 0 || height == 0)
        return 0;
    return height * (1 + (width * bits + 7) / 8);
}

// Inflates the image data into a scratch buffer only to count it: whether the data ends
// within `budget` bytes and before `deadline`. The count, not the file's size, bounds the
// work: a few megabytes of deflated zeros make gigabytes.
bool inflatesWithin(const QByteArray &bytes, qint64 budget, const QDeadlineTimer &deadline)
{
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    const auto release = qScopeGuard([&stream] { inflateEnd(&stream); });
    QByteArray scratch(64 * 1024, Qt::Uninitialized);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qint64 inflated = 0;
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const quint32 length = qFromBigEndian<quint32>(data + at);
        if (length > quint64(bytes.size() - at - 12))
            return false;
        const QByteArrayView type(bytes.constData() + at + 4, 4);
        if (type == QByteArrayView("IEND"))
            return false;
        if (type == QByteArrayView("IDAT")) {
            stream.next_in = const_cast<Bytef *>(data + at + 8);
            stream.avail_in = length;
            // Also runs once more on a full scratch buffer: zlib may hold output back.
            do {
                if (deadline.hasExpired())
                    return false;
                stream.next_out = reinterpret_cast<Bytef *>(scratch.data());
                stream.avail_out = uInt(scratch.size());
                const int result = inflate(&stream, Z_NO_FLUSH);
                inflated += scratch.size() - stream.avail_out;
                if (inflated > budget)
                    return false;
                if (result == Z_STREAM_END)
                    return true;
                if (result == Z_BUF_ERROR && stream.avail_in == 0)
                    break;
                if (result != Z_OK)
                    return false;
            } while (stream.avail_in > 0 || stream.avail_out == 0);
        }
        at += 12 + qsizetype(length);
    }
    return false;
}

} // namespace

std::optional<QSize> headerSize(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderBytes || !bytes.startsWith(QByteArrayView(kSignature, 8)) ||
        QByteArrayView(bytes).sliced(12, 4) != QByteArrayView("IHDR"))
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 width = qFromBigEndian<quint32>(data + 16);
    const quint32 height = qFromBigEndian<quint32>(data + 20);
    if (width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return QSize(INT_MAX, INT_MAX);
    return QSize(int(width), int(height));
}

bool mayBeAcceptable(const QByteArray &soFar)
{
    if (soFar.size() > kMaxBytes)
        return false;
    if (soFar.size() < kHeaderBytes)
        return QByteArrayView(kSignature, 8).startsWith(QByteArrayView(soFar).first(std::min<qsizetype>(soFar.size(), 8)));
    const auto size = headerSize(soFar);
    return size && sideFits(size->width()) && sideFits(size->height());
}

std::optional<qint64> declaredDataBytes(const QByteArray &bytes)
{
    const auto size = headerSize(bytes);
    if (!size || bytes.size() < kWholeHeaderBytes || qFromBigEndian<quint32>(bytes.constData() + 8) != 13)
        return std::nullopt;
    if (!sideFits(size->width()) || !sideFits(size->height()))
        return std::nullopt;
    const qint64 width = size->width();
    const qint64 height = size->height();
    const auto bits = bitsPerPixel(uchar(bytes.at(25)), uchar(bytes.at(24)));
    const int interlace = uchar(bytes.at(28));
    if (!bits || bytes.at(26) != 0 || bytes.at(27) != 0 || interlace > 1)
        return std::nullopt;
    if (interlace == 0)
        return passBytes(width, height, *bits);
    // Adam7: each pass's first column and row, and its steps across and down.
    constexpr std::array<std::array<int, 4>, 7> kPasses{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    qint64 total = 0;
    for (const auto &[x, y, across, down] : kPasses) {
        const qint64 passWidth = width > x ? (width - x + across - 1) / across : 0;
        const qint64 passHeight = height > y ? (height - y + down - 1) / down : 0;
        total += passBytes(passWidth, passHeight, *bits);
    }
    return total;
}

QImage decode(const QByteArray &bytes, std::chrono::milliseconds time)
{
    const QDeadlineTimer deadline(time);
    if (bytes.size() > kMaxBytes || !mayBeAcceptable(bytes))
        return {};
    const auto declared = declaredDataBytes(bytes);
    if (!declared || !inflatesWithin(bytes, *declared, deadline))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (reader.format() != "png")
        return {};
    const QSize size = reader.size();
    if (!sideFits(size.width()) || !sideFits(size.height()))
        return {};
    QImage image = reader.read();
    if (image.isNull() || deadline.hasExpired())
        return {};
    return image;
}

} // namespace brisvane::brandPicture
