#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace brisvane::brandPicture {

inline constexpr qint64 kMaxBytes = 2'000'000;
inline constexpr int kMaxSide = 2048;

// The pixel size a PNG file states in its header, once its first 24 bytes are there; none
// for fewer bytes or for anything that does not begin as a PNG file.
std::optional<QSize> headerSize(const QByteArray &bytes);

// Whether the first bytes of a picture that is still arriving may yet make an acceptable
// one: within the byte limit and, once the header is in, a PNG of at most 2048 px a side.
bool mayBeAcceptable(const QByteArray &soFar);

// The picture of a whole PNG file of at most 2,000,000 bytes and 1 to 2048 px a side; a null
// image for anything else.
QImage decode(const QByteArray &bytes);

} // namespace brisvane::brandPicture
