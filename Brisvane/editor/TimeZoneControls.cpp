/*
 * Supplies the zone names to choose from, narrows them by typed text and finds the zone that dates
 * are shown in. matchingIdentifiers() searches whatever list it is given, so a caller joins it
 * with menuIdentifiers() to fill a menu.
 */
#include "editor/TimeZoneControls.h"

#include "core/ZoneIdentifiers.h"
#include "editor/EditorDateTime.h"

namespace brisvane::zonecontrols {

QStringList menuIdentifiers()
{
    // Built on the first call and kept for the life of the process, so the filtering of the whole
    // system list is paid for once.
    static const QStringList identifiers = [] {
        QStringList list;
        for (const QByteArray &id : QTimeZone::availableTimeZoneIds()) {
            const QString name = QString::fromLatin1(id);
            if (zoneids::canonical(name))
                list.append(name);
        }
        return list;
    }();
    return identifiers;
}

QStringList matchingIdentifiers(const QString &typed, const QStringList &known, qsizetype limit)
{
    const QString query = typed.trimmed();
    QStringList matches;
    for (const QString &id : known) {
        // Testing before the append makes a limit of 0 give an empty list.
        if (matches.size() >= limit)
            break;
        if (query.isEmpty() || id.contains(query, Qt::CaseInsensitive))
            matches.append(id);
    }
    return matches;
}

QString currentZoneItem() { return QStringLiteral("Current: ") + currentTimeZoneIdentifier(); }

QString keptZoneLine(const EventAdvancedMetadata &metadata) { return metadata.timeZoneSummary(); }

QTimeZone effectiveTimeZone(const AdvancedEventEdit &edit, const EventAdvancedMetadata &metadata)
{
    return editortime::editorTimeZone(edit.timeZoneChoice, metadata.timeZoneIdentifier, edit.timeZoneIdentifier,
                                      QTimeZone::systemTimeZone());
}

} // namespace brisvane::zonecontrols
