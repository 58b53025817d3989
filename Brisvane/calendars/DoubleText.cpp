/*
 * Rearranges the digits and exponent from std::to_chars into plain decimal text, or exponent text
 * for very small values. Occurrence ids contain the result, so changing its form changes those
 * ids.
 */
#include "calendars/DoubleText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace brisvane {

QString doubleDescription(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // Shortest round-trip digits in scientific form: "d[.ddd]e±XX".
    char buffer[64];
    // With no precision given, to_chars writes the shortest digits that read back exactly, at most
    // 24 characters for a double, so the buffer suffices.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, written.ptr);
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    std::string out = negative ? "-" : "";
    if (value != 0 && exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        const int magnitude = -exponent;
        out += magnitude < 10 ? "e-0" : "e-";
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        // 0.00012 has digits 12 and exponent -4, so three zeros follow the point.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // 1234.5 has digits 12345 and exponent 3, so four stand before the point; 1200 has only 12
        // and is padded to 1200.0.
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0') + ".0";
        } else {
            out += digits.substr(0, whole) + '.' + digits.substr(whole);
        }
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace brisvane
