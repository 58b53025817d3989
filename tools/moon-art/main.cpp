// Writes MoonFull.png and MoonNew.png into the folder named by the first argument.
#include "MoonArt.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const bool ok = brisvane::tools::drawFullMoon(512).save(folder.filePath(QStringLiteral("MoonFull.png"))) &&
        brisvane::tools::drawNewMoon(512).save(folder.filePath(QStringLiteral("MoonNew.png")));
    return ok ? 0 : 1;
}
