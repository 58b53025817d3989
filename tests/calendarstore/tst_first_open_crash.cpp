#include "StoreFixture.h"
#include "support/Sanitizers.h"
#include "support/TestSeed.h"

#include <QProcess>
#include <QRandomGenerator>
#include <chrono>
#include <thread>

using namespace brisvane;
using namespace brisvane::test;
using brisvane::testing::testSeed;
using brisvane::testing::underSanitizers;

// A new store's first open is killed with SIGKILL at a random moment (the file being made, the
// schema's steps, their copy into the main file, the default calendars, the close); the next
// start must open it as a new store: one event calendar and one reminder list.
class FirstOpenCrashTest : public QObject
{
    Q_OBJECT

private slots:
    void killedFirstOpenOpensNextTime()
    {
        const int rounds = underSanitizers() ? 8 : 20;
        QRandomGenerator random(testSeed(5));
        // How long a whole first open takes here, from the child's own word (the last one that
        // ran to its end): the kills are aimed inside it.
        qint64 span = 0;
        QByteArray said;
        const auto run = [&](QProcess &opener, const QString &path, std::optional<qint64> killAfter) {
            opener.start(QStringLiteral(CRASH_WRITER), {path, QStringLiteral("open")});
            QVERIFY(opener.waitForStarted());
            QVERIFY(opener.waitForReadyRead(30000)); // "opening": the open has begun
            if (killAfter) {
                std::this_thread::sleep_for(std::chrono::microseconds(*killAfter));
                opener.kill(); // SIGKILL
            }
            QVERIFY(opener.waitForFinished(30000));
            said = opener.readAllStandardOutput();
            QVERIFY2(!said.contains("error"), said.constData());
            if (const qsizetype at = said.indexOf("closed "); at >= 0)
                span = said.mid(at + 7).trimmed().toLongLong();
        };
        {
            QTemporaryDir dir;
            QProcess opener;
            run(opener, dir.filePath(QStringLiteral("calendar.sqlite")), std::nullopt);
            QVERIFY(span > 0);
        }
        int inside = 0;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("calendar.sqlite"));
            QProcess opener;
            run(opener, path, random.bounded(span + 1));
            if (QTest::currentTestFailed())
                return;
            inside += !said.contains("closed");
            auto store = SqliteCalendarStore::open(path);
            if (!store.ok())
                QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(store.error().localizedDescription())));
            store.value()->requestFullAccess(EntityType::event).waitForFinished();
            store.value()->requestFullAccess(EntityType::reminder).waitForFinished();
            QCOMPARE(store.value()->calendars(EntityType::event).size(), std::size_t(1));
            QCOMPARE(store.value()->calendars(EntityType::reminder).size(), std::size_t(1));
            QVERIFY(store.value()->defaultCalendarForNewEvents());
            QVERIFY(store.value()->defaultCalendarForNewReminders());
        }
        qInfo("%d of %d first opens killed, each opened afterwards", inside, rounds);
        QVERIFY(inside >= rounds / 4);
    }
};

QTEST_GUILESS_MAIN(FirstOpenCrashTest)
#include "tst_first_open_crash.moc"
