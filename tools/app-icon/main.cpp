// Writes calendar-app-icon.png and calendar-app-icon-dark.png, and the settings window's About
// pictures calendar-brand.png and calendar-brand-dark.png, into the folder named by the first
// argument.
#include "AppIconArt.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const bool ok = brisvane::tools::drawAppIcon(512, false).save(folder.filePath(QStringLiteral("calendar-app-icon.png"))) &&
        brisvane::tools::drawAppIcon(512, true).save(folder.filePath(QStringLiteral("calendar-app-icon-dark.png"))) &&
        brisvane::tools::drawAppIcon(128, false).save(folder.filePath(QStringLiteral("calendar-brand.png"))) &&
        brisvane::tools::drawAppIcon(128, true).save(folder.filePath(QStringLiteral("calendar-brand-dark.png")));
    return ok ? 0 : 1;
}
