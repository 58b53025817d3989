/*
 * Checks one path relative to the running program, then lets QStandardPaths search; the file is
 * located but not opened.
 */
#include "platform/placesearch/GazetteerLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brisvane {

QString gazetteerPath()
{
    const QString name = QString::fromLatin1(kGazetteerFileName);
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/brisvane/") + name);
    // For a program in /opt/app/bin, cleanPath turns /opt/app/bin/../share/brisvane/ into
    // /opt/app/share/brisvane/.
    if (QFileInfo(besideProgram).isFile())
        return QDir::cleanPath(besideProgram);
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("brisvane/") + name);
}

} // namespace brisvane
