#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <chrono>
#include <optional>

namespace brisvane::brandPicture {

inline constexpr qint64 kMaxBytes = 2'000'000;
inline constexpr int kMaxSide = 2048;
// A picture that takes longer to decode is refused, whatever it holds.
inline constexpr std::chrono::milliseconds kDecodeTime{3000};

// The pixel size a PNG file states in its header, once its first 24 bytes are there; none
// for fewer bytes or for anything that does not begin as a PNG file.
std::optional<QSize> headerSize(const QByteArray &bytes);

// Whether the first bytes of a picture that is still arriving may yet make an acceptable
// one: within the byte limit and, once the header is in, a PNG of at most 2048 px a side.
bool mayBeAcceptable(const QByteArray &soFar);

// The bytes a PNG's image data inflates to as its header declares them: each row's filter
// byte and pixels, pass by pass when interlaced. None without a sound header of at most
// 2048 px a side.
std::optional<qint64> declaredDataBytes(const QByteArray &bytes);

// The picture of a whole PNG file of at most 2,000,000 bytes and 1 to 2048 px a side whose
// image data inflates to no more than its header declares, decoded within `time`; a null
// image for anything else. Slow for a large picture: callers on the main thread run it on a
// worker.
QImage decode(const QByteArray &bytes, std::chrono::milliseconds time = kDecodeTime);

} // namespace brisvane::brandPicture
