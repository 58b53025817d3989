#pragma once

// The baseline projection as the generator builds it, and its JSON text. The
// writer fixes key order and number format itself so every run gives the same
// bytes.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "RunicScript.h"

namespace projection {

inline constexpr const char *kSchemaName = "brisvane.native-calendar.v1";
inline constexpr const char *kSource = "brisvane.fenwarden.com";
inline constexpr const char *kGeneratedAt = "baseline";

struct Rune
{
    QString symbol;
    QString name;
    QString pronunciation;
    QString meaning;
    QString description;
};

struct Event
{
    QString id;
    QString title;
    QString start;
    QString type;
    QString description;
    std::optional<Rune> rune;
    QStringList tags;
    std::optional<double> moonSize;
    std::optional<QString> runicTitle;
};

struct MoonDay
{
    QString date;
    double phaseFraction = 0.0;
    double illumination = 0.0;
};

struct Document
{
    QString centerDate;
    qint64 daysBack = 0;
    qint64 daysAhead = 0;
    QList<Event> events;
    QList<MoonDay> moonDays;
};

// Compact JSON, one event or moon day per line, fractions with four decimals.
QByteArray writeJson(const Document &document);

} // namespace projection
