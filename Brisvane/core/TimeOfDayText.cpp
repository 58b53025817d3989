/*
 * Turns instants and times of day into locale text without seconds. A Qt time format is cut into
 * field runs and literal pieces, the seconds and fractions are removed with their separators, and
 * the rest is joined again and handed to QLocale. DateTimeText does this once in its constructor,
 * together with an ICU date formatter and the locale's pattern for joining date and time, and its
 * const methods reuse them. An instant that is not finite gives an empty string.
 */
#include "core/TimeOfDayText.h"

#include <QList>
#include <algorithm>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace brisvane {
namespace {

// A piece of a Qt time format: a run of one field letter, or literal text (quoted or not).
struct FormatPiece
{
    QString text;
    QChar field; // null for literal text
};

bool isFieldLetter(QChar c) { return QStringView(u"hHmszaApPt").contains(c); }

// The piece texts in order add up to the format unchanged, quotes included, so pieces can be
// dropped and the rest joined again. "HH:mm" gives "HH", ":" and "mm"; unquoted literals come one
// character to a piece.
QList<FormatPiece> pieces(const QString &format)
{
    QList<FormatPiece> out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        if (c == u'\'') {
            // Up to the closing quote; '' inside is a quote character.
            while (end < format.size()) {
                if (format.at(end) == u'\'' && (end + 1 >= format.size() || format.at(end + 1) != u'\''))
                    break;
                end += format.at(end) == u'\'' ? 2 : 1;
            }
            // An unclosed quote runs to the end of the format, and the min keeps the piece inside
            // it.
            end = std::min(end + 1, format.size());
            out.append({format.mid(i, end - i), QChar()});
        } else if (isFieldLetter(c)) {
            while (end < format.size() && format.at(end) == c)
                ++end;
            out.append({format.mid(i, end - i), c});
        } else {
            out.append({QString(c), QChar()});
        }
        i = end;
    }
    return out;
}

// What a literal piece shows, without its quotes.
QString shown(const FormatPiece &piece)
{
    QString text = piece.text;
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        text = text.mid(1, text.size() - 2);
    return text.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// A field piece is not blank, since its letters survive the trimming.
bool isBlank(const FormatPiece &piece) { return shown(piece).trimmed().isEmpty(); }

// Looks at the half-open range from..to, without quotes, so 'min' counts as letters and ":" does
// not.
bool hasLetter(const QList<FormatPiece> &list, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        for (const QChar c : shown(list.at(i)))
            if (c.isLetter())
                return true;
    return false;
}

QString fromIcu(const icu::UnicodeString &text)
{
    // Both sides are UTF-16, so the units are copied as they are; the length is passed because
    // ICU's buffer need not end in a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// "{1}, {0}": the date and the time put together as the locale's pattern says.
QString joined(const QString &glue, const QString &date, const QString &time)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < glue.size(); ++i) {
        const QChar c = glue.at(i);
        if (c == u'\'') {
            // A doubled quote yields one quote character, inside quoted text or out; a single one
            // only switches quoting. "{1} 'at' {0}" gives the date, " at " and the time.
            if (i + 1 < glue.size() && glue.at(i + 1) == u'\'') {
                out += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && c == u'{' && i + 2 < glue.size() && glue.at(i + 2) == u'}' &&
                   (glue.at(i + 1) == u'0' || glue.at(i + 1) == u'1')) {
            // Inserted text goes straight to the output and is not scanned, so quotes or braces in
            // it stay. The skip of 2 and the loop's own step pass the three characters of the
            // placeholder.
            out += glue.at(i + 1) == u'0' ? time : date;
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString timeFormatWithoutSeconds(const QString &format)
{
    QList<FormatPiece> list = pieces(format);
    const auto isSeconds = [](const FormatPiece &p) { return p.field == u's' || p.field == u'z'; };
    // Each round removes at least the piece it found, so the loop ends. The search starts over
    // because a removal shifts the indices and invalidates the iterators: "HH:mm:ss.zzz" becomes
    // "HH:mm.zzz", then "HH:mm".
    for (auto it = std::find_if(list.begin(), list.end(), isSeconds); it != list.end();
         it = std::find_if(list.begin(), list.end(), isSeconds)) {
        const qsizetype at = it - list.begin();
        qsizetype next = at + 1;
        while (next < list.size() && list.at(next).field.isNull())
            ++next;
        qsizetype previous = at - 1;
        while (previous >= 0 && list.at(previous).field.isNull())
            --previous;
        if (previous < 0) {
            list.remove(at, next - at); // "ss:" at the start
        } else if (hasLetter(list, previous + 1, at)) {
            // Minutes with a unit ("mm分ss秒", "mm 'min' ss 's'"): the seconds go with their
            // own unit and the space before them.
            qsizetype from = at;
            while (from > previous + 1 && isBlank(list.at(from - 1)))
                --from;
            // Blanks after the seconds' unit stay, to part the text from a following field: "mm
            // 'min' ss 's' AP" becomes "mm 'min' AP".
            qsizetype to = next;
            while (to > at + 1 && isBlank(list.at(to - 1)))
                --to;
            list.remove(from, to - from);
        } else {
            // Literals after the seconds stay, so "H:mm:ss AP" keeps the space before its AP.
            list.remove(previous + 1, at - previous); // ":ss"
        }
    }
    QString out;
    for (const FormatPiece &p : list)
        out += p.text;
    return out.trimmed();
}

QString shortTimeFormat(const QLocale &locale) { return timeFormatWithoutSeconds(locale.timeFormat(QLocale::ShortFormat)); }

QString timeOfDayText(QTime time, const QLocale &locale) { return locale.toString(time, shortTimeFormat(locale)); }

QString timeOfDayText(Instant t, const CivilCalendar &calendar)
{
    if (!isFinite(t))
        return QString();
    return timeOfDayText(calendar.toLocal(t).time(), calendar.locale());
}

// The constructor fills this by position, so the order of the fields matters. A null date
// formatter means ICU could not make one, and mediumDateTime then returns an empty string.
struct DateTimeText::Formats
{
    CivilCalendar calendar;
    QString time;
    std::unique_ptr<icu::DateFormat> date;
    QString glue;
};

DateTimeText::DateTimeText(const CivilCalendar &calendar)
    : m_formats(std::make_unique<Formats>(Formats{calendar, shortTimeFormat(calendar.locale()), nullptr, QString()}))
{
    const icu::Locale locale(calendar.locale().name().toUtf8().constData());
    m_formats->date.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    if (m_formats->date) {
        // Without its own zone the formatter would use ICU's default one, and near midnight the
        // date could belong to another day than the time beside it.
        const QByteArray zone = calendar.isUtc() ? QByteArray("UTC") : calendar.timeZone().id();
        // The formatter takes ownership of the zone.
        m_formats->date->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    }
    // ICU calls do nothing when handed a failed status, so it has to start as success.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    m_formats->glue = U_SUCCESS(status) ? fromIcu(generator->getDateTimeFormat()) : QStringLiteral("{1}, {0}");
}

// Defined here because the unique_ptr needs the complete Formats to delete it.
DateTimeText::~DateTimeText() = default;

QString DateTimeText::time(Instant t) const
{
    if (!isFinite(t))
        return QString();
    return m_formats->calendar.locale().toString(m_formats->calendar.toLocal(t).time(), m_formats->time);
}

QString DateTimeText::mediumDateTime(Instant t) const
{
    if (!m_formats->date || !isFinite(t))
        return QString();
    icu::UnicodeString date;
    // ICU counts dates in milliseconds since the epoch, hence the factor on the seconds.
    m_formats->date->format(unixSeconds(t) * 1000.0, date);
    return joined(m_formats->glue, fromIcu(date), time(t));
}

} // namespace brisvane
