#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <optional>

// Time-zone names as events and the system give them: every zone and alias of the tz
// database, and nothing else. Qt's own list (zone.tab) has no aliases and no Etc/ zones,
// while QTimeZone's constructor opens any name as a file under the zone folder or reads it
// as a POSIX rule ("ABC5"), so no text reaches it before it is found in the database.
namespace brisvane::zoneids {

// Only ASCII letters, digits and "_+-/", in non-empty segments, at most 64 characters:
// nothing of this form climbs out of the zone folder or names a file beside the zones.
bool hasIdentifierForm(QStringView id);

// The folder of the system's tz database: $TZDIR when set, as the C library reads it.
// (Qt 6.4 itself always loads zones from /usr/share/zoneinfo.)
QString databaseDirectory();

// The names of one tz database, each zone and each link to the zone it leads to.
class ZoneNames
{
public:
    // From folder/tzdata.zi. When that can't be read, names are checked against Qt's list
    // instead, each its own canonical name.
    static ZoneNames fromFolder(const QString &folder);

    std::optional<QByteArray> canonical(QStringView id) const;
    bool hasDatabase() const { return m_hasDatabase; }

private:
    QHash<QByteArray, QByteArray> m_canonical;
    bool m_hasDatabase = false;
};

// The canonical name of a zone or alias of the system's database, read once per process.
std::optional<QByteArray> canonical(QStringView id);

// The zone of the canonical name, made anew on each call (Qt 6.4 builds a zone's ICU twin
// lazily and unguarded, so one QTimeZone is not shared across threads); invalid for a name
// the database lacks.
QTimeZone zone(QStringView id);

} // namespace brisvane::zoneids
