/*
 * Checks that a reload request becomes a file named after the widget kind, holding the UTC time of
 * the request, and that a kind unfit as a file name leaves no trace on disk. Both tests work in a
 * temporary folder whose widgets subfolder does not exist beforehand.
 */
#include "platform/widgets/WidgetReloader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;

class TestWidgetReloader : public QObject
{
    Q_OBJECT

private slots:
    void aReloadLeavesItsTimeInTheKindsFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("widgets"));
        FileWidgetReloader reloader(folder);
        // One millisecond of slack: a start at .500 is compared as .499.
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        reloader.reloadTimelines(QStringLiteral("BrisvaneLiveIconWidget"));
        QFile file(folder + QStringLiteral("/BrisvaneLiveIconWidget.reload"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QDateTime at = QDateTime::fromString(QString::fromUtf8(file.readAll()), Qt::ISODateWithMs);
        QVERIFY(at.isValid());
        QVERIFY(at >= before);
    }

    void aKindThatIsNotAFileNameIsIgnored_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("parent") << QStringLiteral("../escape");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("hidden") << QStringLiteral(".hidden");
        QTest::newRow("empty") << QString();
    }

    void aKindThatIsNotAFileNameIsIgnored()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // Two missing levels deep, so that "../escape" would land in widgets, still inside dir,
        // where the emptiness check below would see it.
        FileWidgetReloader reloader(dir.filePath(QStringLiteral("widgets/inner")));
        QVERIFY(!reloader.requestFile(kind));
        reloader.reloadTimelines(kind);
        // Nothing is written anywhere, not even the folder.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
    }
};

QTEST_GUILESS_MAIN(TestWidgetReloader)
#include "tst_widget_reloader.moc"
