#pragma once

#include "core/Instant.h"

#include <QByteArray>
#include <QString>

namespace brisvane::testing {

// A MET Norway forecast document of `entries` hourly entries from `first`, each with its
// hour's symbol, rain and thunder: about 260 bytes an entry, so 15,000 of them, or one with
// a symbol of 3.5 MB, still pass the weather client's 4 MiB body cap.
inline QByteArray forecastDocument(Instant first, int entries, const QString &symbol = QStringLiteral("partlycloudy_day"))
{
    const QByteArray code = symbol.toUtf8();
    QByteArray out = R"({"type":"Feature","properties":{"timeseries":[)";
    out.reserve(entries * 270 + code.size());
    for (int i = 0; i < entries; ++i) {
        if (i > 0)
            out += ',';
        out += R"({"time":")" + toDateTime(first + Seconds(3600.0 * i)).toString(Qt::ISODate).toLatin1() +
            R"(","data":{"instant":{"details":{"air_temperature":)" + QByteArray::number(10 + i % 7 * 0.5) +
            R"(,"cloud_area_fraction":62.5,"wind_speed":3.4}},)" + R"("next_1_hours":{"summary":{"symbol_code":")" + code +
            R"("},"details":{"precipitation_amount":0.1,"probability_of_thunder":1.2}}}})";
    }
    out += "]}}";
    return out;
}

} // namespace brisvane::testing
