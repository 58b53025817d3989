#include "credentials/QuorlenBrandPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace brisvane::brandPicture {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kHeaderBytes = 24;

bool sideFits(int side) { return side >= 1 && side <= kMaxSide; }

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

QImage decode(const QByteArray &bytes)
{
    if (bytes.size() > kMaxBytes || !mayBeAcceptable(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format() != "png")
        return {};
    const QSize size = reader.size();
    if (!sideFits(size.width()) || !sideFits(size.height()))
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image;
}

} // namespace brisvane::brandPicture
