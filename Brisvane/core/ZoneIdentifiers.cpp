/*
 * Maps time-zone names to the canonical names of a tz database, read from its tzdata.zi text.
 * Loading gathers zones and links, follows each link to a zone and keeps one flat table, so a
 * lookup is a single hash access. The free functions share one table for the system's database,
 * and a QTimeZone is built only from a name that passed the lookup. Without a readable database,
 * lookups ask Qt instead.
 */
#include "core/ZoneIdentifiers.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace brisvane::zoneids {
namespace {

// The longest name in the database has 32 characters.
constexpr qsizetype kMaxLength = 64;
// The database itself has no link to a link; zic allows them, but not loops.
constexpr int kMaxLinkHops = 8;

bool isNameCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'+' ||
        c == u'-';
}

// zic takes any prefix of a line's keyword, in any case; tzdata.zi writes "Z" and "L".
bool isKeyword(QByteArrayView field, QByteArrayView keyword)
{
    // "Z", "zo" and "ZONE" all match "Zone". The size test has to come first, because first() must
    // not be asked for more than the keyword holds.
    return !field.isEmpty() && field.size() <= keyword.size() &&
        QByteArrayView(keyword.first(field.size())).compare(field, Qt::CaseInsensitive) == 0;
}

// Up to three whitespace-separated fields of a line, before any comment.
QList<QByteArrayView> leadingFields(QByteArrayView line)
{
    // The fields are views into the line's buffer and must be copied to outlive it.
    QList<QByteArrayView> fields;
    qsizetype i = 0;
    while (fields.size() < 3) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i == line.size() || line[i] == '#')
            break;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
            ++i;
        fields.append(line.sliced(start, i - start));
    }
    return fields;
}

// Bytes above 0x7F become non-ASCII characters here, which the form check refuses.
bool isName(QByteArrayView field) { return hasIdentifierForm(QString::fromLatin1(field)); }

const ZoneNames &systemNames()
{
    // Built on the first call, with initialization guarded by the language; a later change to
    // TZDIR or the file has no effect on the running process.
    static const ZoneNames names = ZoneNames::fromFolder(databaseDirectory());
    return names;
}

} // namespace

bool hasIdentifierForm(QStringView id)
{
    if (id.isEmpty() || id.size() > kMaxLength)
        return false;
    // A slash is accepted only after a name character, and the last character may not be one:
    // "Etc/GMT+5" passes, while "/UTC", "A//B" and "A/" fail.
    bool atSegmentStart = true;
    for (const QChar c : id) {
        if (c == u'/') {
            if (atSegmentStart)
                return false;
            atSegmentStart = true;
        } else if (isNameCharacter(c.unicode())) {
            atSegmentStart = false;
        } else {
            return false;
        }
    }
    return !atSegmentStart;
}

QString databaseDirectory()
{
    const QString tzdir = qEnvironmentVariable("TZDIR");
    return tzdir.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : tzdir;
}

ZoneNames ZoneNames::fromFolder(const QString &folder)
{
    ZoneNames names;
    QFile file(QDir(folder).filePath(QStringLiteral("tzdata.zi")));
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QByteArray text = file.readAll();

    QSet<QByteArray> zones;
    QHash<QByteArray, QByteArray> links; // alias → target
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(start, end - start).trimmed();
        // Moved on before the checks below, so that a skipped line still advances the loop. A last
        // line without a newline ends it too.
        start = end + 1;
        // Most lines are rules and zone continuations.
        if (line.isEmpty() || !QByteArrayView("ZzLl").contains(line.front()))
            continue;
        const QList<QByteArrayView> fields = leadingFields(line);
        // A link line gives the target before the alias: "L A B" makes B an alias of A. A repeated
        // alias keeps its last target.
        if (fields.size() >= 2 && isKeyword(fields[0], "Zone") && isName(fields[1]))
            zones.insert(fields[1].toByteArray());
        else if (fields.size() == 3 && isKeyword(fields[0], "Link") && isName(fields[1]) && isName(fields[2]))
            links.insert(fields[2].toByteArray(), fields[1].toByteArray());
    }
    // A file without a single zone counts as no database, which leaves the names to Qt's list.
    if (zones.isEmpty())
        return names;

    names.m_hasDatabase = true;
    names.m_canonical.reserve(zones.size() + links.size());
    for (const QByteArray &zone : std::as_const(zones))
        names.m_canonical.insert(zone, zone);
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
        // A name that is both a zone and an alias stays its own canonical name.
        if (zones.contains(link.key()))
            continue;
        QByteArray target = link.value();
        // With links C to B and B to A, where A is a zone, C starts at B and reaches A in one hop.
        // The hop limit ends loops, and an alias that reaches no zone is left out of the table.
        for (int hop = 0; hop < kMaxLinkHops && !zones.contains(target) && links.contains(target); ++hop)
            target = links.value(target);
        if (zones.contains(target))
            names.m_canonical.insert(link.key(), *zones.constFind(target));
    }
    return names;
}

std::optional<QByteArray> ZoneNames::canonical(QStringView id) const
{
    if (!hasIdentifierForm(id))
        return std::nullopt;
    // The form check lets only ASCII through, so the conversion loses nothing.
    const QByteArray name = id.toLatin1();
    if (!m_hasDatabase) {
        // Qt's list says only whether the name exists, so an alias found there is returned
        // unresolved.
        if (QTimeZone::isTimeZoneIdAvailable(name))
            return name;
        return std::nullopt;
    }
    const auto found = m_canonical.constFind(name);
    if (found == m_canonical.cend())
        return std::nullopt;
    return *found;
}

std::optional<QByteArray> canonical(QStringView id) { return systemNames().canonical(id); }

QTimeZone zone(QStringView id)
{
    const std::optional<QByteArray> name = canonical(id);
    if (!name)
        return QTimeZone();
    return QTimeZone(*name);
}

} // namespace brisvane::zoneids
