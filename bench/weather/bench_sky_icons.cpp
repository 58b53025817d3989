// Speed goal: one frame of 30 visible, moving sky icons (a schedule day and more) painted
// into an image in under 4 ms. The icons mix every layer: sun, moon, stars, clouds, rain,
// snow, sleet, lightning, fog, wind and sunrise or sunset; each drawn into its own picture at
// 2 pixels a point, as the icon items do.

#include "weather/HourlyWeatherArt.h"
#include "weather/SkyIconDrawing.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace brisvane;
using Condition = BrisvaneAmbientSnapshot::Condition;

namespace {

struct Icon
{
    BrisvaneWeatherForecastPoint hour;
    HourlyWeatherArt::SkyState sky;
};

QList<Icon> thirtyIcons()
{
    const Instant noon = fromDateTime(QDateTime(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc()));
    BrisvaneDayCelestialContext day;
    day.dateKey = QStringLiteral("2025-06-10");
    day.sunrise = noon - Seconds(8 * 3600);
    day.sunset = noon + Seconds(9 * 3600);
    day.moonrise = noon + Seconds(7 * 3600);
    day.moonset = noon - Seconds(6 * 3600);
    BrisvaneMoonDay moon;
    moon.date = day.dateKey;
    moon.phaseFraction = 0.6;
    moon.illumination = 0.7;

    QList<Icon> icons;
    for (int i = 0; i < 30; ++i) {
        HourlyWeatherArt art;
        art.hour.time = noon + Seconds((i - 12) * 3600.0 * 0.75);
        art.celestialContext = day;
        art.moon = moon;
        art.hour.cloudCover = (i % 5) * 0.22;
        art.hour.windSpeed = (i % 4) * 4.0;
        switch (i % 6) {
        case 1:
            art.hour.condition = Condition::rain;
            art.hour.precipitation = 0.3 + i * 0.4;
            break;
        case 2:
            art.hour.condition = Condition::snow;
            art.hour.symbolCode = i % 4 ? QStringLiteral("heavysnow") : QStringLiteral("sleet");
            art.hour.precipitation = 3;
            break;
        case 3:
            art.hour.condition = Condition::thunder;
            art.hour.precipitation = 5;
            art.hour.thunderProbability = 20.0 * (i % 4);
            break;
        case 4: art.hour.condition = Condition::fog; break;
        default: break;
        }
        icons.append(Icon{art.hour, art.sky()});
    }
    return icons;
}

void BM_SkyIconsFrame(benchmark::State &state)
{
    const QList<Icon> icons = thirtyIcons();
    // As each icon item keeps its own picture, cleared before it paints.
    QList<QImage> pictures;
    for (qsizetype i = 0; i < icons.size(); ++i) {
        pictures.append(QImage(80, 80, QImage::Format_ARGB32_Premultiplied));
        pictures.last().setDevicePixelRatio(2);
    }
    double t = 789000000;
    for (auto _ : state) {
        for (qsizetype i = 0; i < icons.size(); ++i) {
            pictures[i].fill(Qt::transparent);
            QPainter painter(&pictures[i]);
            skyIcon::paint(painter, QSizeF(40, 40), icons[i].hour, icons[i].sky, t);
        }
        benchmark::DoNotOptimize(pictures.first().constBits());
        t += 0.05;
    }
}

} // namespace

BENCHMARK(BM_SkyIconsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
