/*
 * Builds a file path from the bundle's folder, a name and an extension, and checks on each call
 * that a file, not a folder, is there.
 */
#include "core/ResourceBundle.h"

#include <QFileInfo>

namespace brisvane {

ResourceBundle ResourceBundle::main() { return ResourceBundle(QStringLiteral(":/Resources")); }

QString ResourceBundle::pathForResource(const QString &name, const QString &extension) const
{
    const QString path = m_folder + QLatin1Char('/') + name + QLatin1Char('.') + extension;
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? path : QString();
}

} // namespace brisvane
