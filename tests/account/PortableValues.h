/*
 * Builds small settings values in which a test names only what matters to it and the rest is
 * fixed. The pieces nest: point() goes into preset() and sky(), lists of eras and presets go into
 * year() and sky(), and those two can fill the optional parts of preferences(). JSON fixtures take
 * a separate path, from single-quoted text through j() to a decoded value.
 */
#pragma once

#include "account/CalendarAccountJSON.h"
#include "account/CalendarPortablePreferences.h"
#include "preferences/YearCountEra.h"

#include <QByteArray>

// Small valid portable settings for the account tests.
namespace portable {

using brisvane::CalendarAccountJSON;

// JSON written with single quotes, for readable rows.
inline QByteArray j(const char *text) { return QByteArray(text).replace('\'', '"'); }

// Stops the whole program on unreadable text, so a typo in a fixture can't pass for a test result.
// Since j() turns every single quote into a double one, {'a':1} becomes {"a":1}, but an apostrophe
// inside a string would end that string.
inline CalendarAccountJSON jv(const char *text)
{
    auto value = CalendarAccountJSON::decode(j(text));
    if (!value.ok())
        qFatal("unreadable fixture %s", text);
    return value.value();
}

// Marked as a custom era, not a preset, to suit the customEras list that year() fills.
inline brisvane::YearCountEra era(const QString &id, const QString &label, qint64 startYear = 1000)
{
    return brisvane::YearCountEra{.id = id,
                                  .label = label,
                                  .startYear = startYear,
                                  .startMonth = 6,
                                  .startDay = 21,
                                  .rollover = brisvane::YearCountRollover::januaryFirst,
                                  .startsAtOne = true,
                                  .explanation = QString(),
                                  .isPreset = false};
}

inline brisvane::BrisvaneBackgroundColorPoint point(const QString &id, double x = 0.5)
{
    return brisvane::BrisvaneBackgroundColorPoint{.id = id, .hexRGBA = QStringLiteral("112233FF"), .x = x, .y = 0.5};
}

// The single point has the id p1 in every preset made here, so the points of two presets share an
// id.
inline brisvane::BrisvaneBackgroundPreset preset(const QString &id, const QString &name, double contrast = 0.5)
{
    return brisvane::BrisvaneBackgroundPreset{.id = id,
                                              .name = name,
                                              .points = {point(QStringLiteral("p1"))},
                                              .contrast = contrast,
                                              .texture = 0.25,
                                              .isBuiltIn = false};
}

// Selects a built-in era, not one of `eras`, so the selection stays the same whatever the list
// holds, even nothing. The list of presets must not be empty, because first() needs an element.
inline brisvane::CalendarYearPreferences year(QList<brisvane::YearCountEra> eras)
{
    return brisvane::CalendarYearPreferences{.selectedID = brisvane::yearCountPresets().first().id,
                                             .customEras = std::move(eras)};
}

// The inner braces fill the background settings, and the list of presets follows as an element of
// its own. The two points differ in id and in x, 0.1 and 0.9.
inline brisvane::BrisvaneSkyPreferences sky(QList<brisvane::BrisvaneBackgroundPreset> presets)
{
    return brisvane::BrisvaneSkyPreferences{{.source = brisvane::BrisvaneBackgroundSource::dynamic,
                                             .starfieldMode = brisvane::BrisvaneStarfieldMode::darkOnly,
                                             .showsShootingStars = true,
                                             .showsRavens = true,
                                             .showsWeatherEffects = true,
                                             .points = {point(QStringLiteral("a"), 0.1), point(QStringLiteral("b"), 0.9)},
                                             .contrast = 0.5,
                                             .texture = 0.5,
                                             .sumarAccentHexRGBA = QStringLiteral("FFCC00FF"),
                                             .winterAccentHexRGBA = QStringLiteral("3366FFFF")},
                                            std::move(presets)};
}

// Year and sky are absent, so a test that needs them must add them.
inline brisvane::CalendarPortablePreferences preferences()
{
    return brisvane::CalendarPortablePreferences{.weekStart = QStringLiteral("monday"),
                                                 .showGregorianDates = false,
                                                 .showRunes = false,
                                                 .showWeatherInCalendar = true,
                                                 .appIconAppearance = QStringLiteral("plain"),
                                                 .fullMoonHue = QStringLiteral("default"),
                                                 .year = std::nullopt,
                                                 .sky = std::nullopt};
}

} // namespace portable
