/*
 * Writes a projection document as JSON text by appending to one byte array, without a JSON
 * library. writeJson lays out the header, events, moon days and runic script in a fixed order, and
 * the small append helpers write strings, keys, fractions and tables. The helpers add no
 * separating comma after themselves; the caller places it.
 */
#include "ProjectionDocument.h"

#include <cmath>
#include <cstdio>

namespace projection {

namespace {

void appendString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would pass the
        // control character test below, so the test uses the unsigned value.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            // Six characters and the closing zero fit in the eight bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendFraction(QByteArray &out, double value)
{
    // A value such as -0.00003 would round to zero but keep its sign, so values that round to zero
    // are replaced by a plain 0.0.
    char text[32];
    // Never write "-0.0000".
    std::snprintf(text, sizeof text, "%.4f", std::abs(value) < 0.00005 ? 0.0 : value);
    out += text;
}

// Keys are not escaped, so pass only plain literals without quotes or backslashes.
void appendKey(QByteArray &out, const char *key)
{
    out += '"';
    out += key;
    out += "\":";
}

// Writes the pairs as one object in list order, which keeps the output the same on every run.
void appendTable(QByteArray &out, const TextTable &table)
{
    out += '{';
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (i > 0)
            out += ',';
        appendString(out, table[i].first);
        out += ':';
        appendString(out, table[i].second);
    }
    out += '}';
}

void appendEvent(QByteArray &out, const Event &e)
{
    out += '{';
    appendKey(out, "id");
    appendString(out, e.id);
    out += ',';
    appendKey(out, "title");
    appendString(out, e.title);
    out += ',';
    appendKey(out, "start");
    appendString(out, e.start);
    out += ',';
    appendKey(out, "type");
    appendString(out, e.type);
    out += ',';
    appendKey(out, "description");
    appendString(out, e.description);
    // Optional fields are left out entirely when unset, not written as null. Each such block
    // brings its own leading comma, so skipping one leaves valid JSON.
    if (e.rune) {
        out += ',';
        appendKey(out, "rune");
        out += '{';
        appendKey(out, "symbol");
        appendString(out, e.rune->symbol);
        out += ',';
        appendKey(out, "name");
        appendString(out, e.rune->name);
        out += ',';
        appendKey(out, "pronunciation");
        appendString(out, e.rune->pronunciation);
        out += ',';
        appendKey(out, "meaning");
        appendString(out, e.rune->meaning);
        out += ',';
        appendKey(out, "description");
        appendString(out, e.rune->description);
        out += '}';
    }
    out += ',';
    // Tags are written even when empty, as [].
    appendKey(out, "tags");
    out += '[';
    for (qsizetype i = 0; i < e.tags.size(); ++i) {
        if (i > 0)
            out += ',';
        appendString(out, e.tags[i]);
    }
    out += ']';
    if (e.moonSize) {
        out += ',';
        appendKey(out, "moon_size");
        appendFraction(out, *e.moonSize);
    }
    if (e.runicTitle) {
        out += ',';
        appendKey(out, "runic_title");
        appendString(out, *e.runicTitle);
    }
    out += '}';
}

} // namespace

QByteArray writeJson(const Document &d)
{
    QByteArray out;
    // Only a size estimate to save reallocations: 256 bytes for an event and 64 for a moon day.
    // The array still grows if the text is longer.
    out.reserve(64 * (d.events.size() * 4 + d.moonDays.size()));
    out += '{';
    appendKey(out, "schema");
    appendString(out, QString::fromLatin1(kSchemaName));
    out += ',';
    appendKey(out, "generated_at");
    appendString(out, QString::fromLatin1(kGeneratedAt));
    out += ',';
    appendKey(out, "center_date");
    appendString(out, d.centerDate);
    out += ',';
    appendKey(out, "source");
    appendString(out, QString::fromLatin1(kSource));
    out += ',';
    appendKey(out, "window");
    out += "{\"days_back\":" + QByteArray::number(d.daysBack) + ",\"days_ahead\":" + QByteArray::number(d.daysAhead) + '}';
    out += ",\n";
    appendKey(out, "events");
    out += "[\n";
    for (qsizetype i = 0; i < d.events.size(); ++i) {
        appendEvent(out, d.events[i]);
        // The last entry gets no comma, as JSON allows none there; an empty list writes just the
        // brackets.
        out += i + 1 < d.events.size() ? ",\n" : "\n";
    }
    out += "],\n";
    appendKey(out, "moon_days");
    out += "[\n";
    for (qsizetype i = 0; i < d.moonDays.size(); ++i) {
        const MoonDay &m = d.moonDays[i];
        out += "{\"date\":";
        appendString(out, m.date);
        out += ",\"phase_fraction\":";
        appendFraction(out, m.phaseFraction);
        out += ",\"illumination\":";
        appendFraction(out, m.illumination);
        out += '}';
        out += i + 1 < d.moonDays.size() ? ",\n" : "\n";
    }
    out += "],\n";
    appendKey(out, "runic_script");
    // The script comes from the shared tables and not from the document, so it is the same for
    // every range.
    const RunicScript &script = runicScript();
    out += '{';
    appendKey(out, "characters");
    appendTable(out, script.characters);
    out += ',';
    appendKey(out, "digraphs");
    appendTable(out, script.digraphs);
    out += ',';
    appendKey(out, "weekdays");
    appendTable(out, script.weekdays);
    // Closes the script object and then the whole document.
    out += "}}\n";
    return out;
}

} // namespace projection
