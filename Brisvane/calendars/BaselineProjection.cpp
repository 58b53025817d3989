/*
 * Lists the places where the baseline projection may be stored and loads the first usable one, so
 * a missing or damaged copy falls through to the next.
 */
#include "calendars/BaselineProjection.h"

#include "core/ResourceBundle.h"

#include <QCoreApplication>
#include <QFile>

namespace brisvane {

QStringList baselinePaths()
{
    static const QString fileName = QStringLiteral("BrisvaneProjection.json");
    QStringList candidates;
    const ResourceBundle bundle = ResourceBundle::main();
    const QString named = bundle.pathForResource(QStringLiteral("BrisvaneProjection"), QStringLiteral("json"));
    if (!named.isEmpty())
        candidates << named;
    if (!bundle.folder().isEmpty())
        candidates << bundle.folder() + QLatin1Char('/') + fileName;
    // The program's own folder as the system reports it, not as the command line names it.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/brisvane/") + fileName;
    // The folder and install paths are added without a look at the disk; one that does not open is
    // skipped by firstAcceptedProjection.
    return candidates;
}

std::optional<BrisvaneProjection> firstAcceptedProjection(const QStringList &candidates, Instant centeredOn)
{
    for (const QString &path : candidates) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto decoded = decodeProjection(file.readAll());
        // The ok test comes first because the schema test reads the decoded value, which a failure
        // does not hold.
        if (!decoded.ok() || !decoded->hasExpectedSchema())
            continue;
        return decoded->recentered(centeredOn);
    }
    return std::nullopt;
}

} // namespace brisvane
