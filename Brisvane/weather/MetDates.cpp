/*
 * Reads a timestamp in one pass from left to right. parseMetDate moves a Cursor over the text, so
 * its calls must follow the order of the fields, and a step that doesn't find what it expects ends
 * the parse with none. The calendar ranges are checked once the whole shape has matched, and the
 * zone offset is subtracted last to reach UTC.
 */
#include "weather/MetDates.h"

#include "core/DayKeys.h"

namespace brisvane {

namespace {

class Cursor
{
public:
    explicit Cursor(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos == m_text.size(); }
    // The null character returned at the end matches neither a digit nor a separator, so `take`
    // and `digits` need no end check.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }

    // A mismatch leaves the position alone, so zoneOffset can try '+' and then '-'.
    bool take(char16_t c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // Exactly `count` ASCII digits.
    std::optional<int> digits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = peek().unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c - u'0');
            ++m_pos;
        }
        return value;
    }

    // One or more digits after a decimal point, as a fraction of a second.
    std::optional<double> fraction()
    {
        double value = 0;
        double scale = 0.1;
        qsizetype start = m_pos;
        while (!atEnd() && peek().unicode() >= u'0' && peek().unicode() <= u'9') {
            // "25" adds 0.2 and then 0.05.
            value += scale * (peek().unicode() - u'0');
            scale /= 10;
            ++m_pos;
        }
        // A point without digits, as in "12:00:00.Z", is refused.
        if (m_pos == start)
            return std::nullopt;
        return value;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// `month` must be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "Z" or "+hh:mm" / "-hh:mm", in seconds east of UTC.
std::optional<int> zoneOffset(Cursor &in)
{
    if (in.take(u'Z'))
        return 0;
    const int sign = in.take(u'+') ? 1 : in.take(u'-') ? -1 : 0;
    if (sign == 0)
        return std::nullopt;
    const auto hours = in.digits(2);
    if (!hours || !in.take(u':'))
        return std::nullopt;
    const auto minutes = in.digits(2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    // "-03:30" gives -(10800 + 1800) = -12600.
    return sign * (*hours * 3600 + *minutes * 60);
}

} // namespace

std::optional<Instant> parseMetDate(QStringView text)
{
    Cursor in(text);
    const auto year = in.digits(4);
    if (!year || !in.take(u'-'))
        return std::nullopt;
    const auto month = in.digits(2);
    if (!month || !in.take(u'-'))
        return std::nullopt;
    const auto day = in.digits(2);
    if (!day || !in.take(u'T'))
        return std::nullopt;
    const auto hour = in.digits(2);
    if (!hour || !in.take(u':'))
        return std::nullopt;
    const auto minute = in.digits(2);
    if (!minute)
        return std::nullopt;
    int second = 0;
    double fraction = 0;
    if (in.take(u':')) {
        const auto s = in.digits(2);
        if (!s)
            return std::nullopt;
        second = *s;
        if (in.take(u'.')) {
            const auto f = in.fraction();
            if (!f)
                return std::nullopt;
            fraction = *f;
        }
    }
    const auto offset = zoneOffset(in);
    if (!offset || !in.atEnd())
        return std::nullopt;
    // The month is tested before daysInMonth uses it. A leap second, 60, is refused.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 || second > 59)
        return std::nullopt;
    const Instant wall = utc::instant(*year, *month, *day, *hour, *minute, second);
    // 12:00+02:00 has offset 7200 and becomes 10:00 UTC.
    return wall + Seconds(fraction - *offset);
}

} // namespace brisvane
