// Writes quorlen-login-flag.png and quorlen-login-wordmark.png into the folder named by the
// first argument, at three times the button's point sizes.
#include "BrandArt.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const bool ok = brisvane::tools::drawBrandFlag(129).save(folder.filePath(QStringLiteral("quorlen-login-flag.png"))) &&
        brisvane::tools::drawBrandWordmark(444, 162).save(folder.filePath(QStringLiteral("quorlen-login-wordmark.png")));
    return ok ? 0 : 1;
}
