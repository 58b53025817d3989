#include "StoreFixture.h"
#include "support/TestSeed.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>

using namespace brisvane;
using namespace brisvane::test;
using brisvane::testing::testSeed;

// A writer process is killed with SIGKILL at random moments, again and again; afterwards the
// file must pass SQLite's integrity check and hold every save the writer had acknowledged.
class CrashSafetyTest : public QObject
{
    Q_OBJECT

    static constexpr int kKills = 200;

    static QString integrity(const QString &path)
    {
        QString result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                    result = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return result;
    }

private slots:
    void killedWriterLosesNothingAcknowledged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("calendar.sqlite"));
        QStringList acknowledged;
        int killedMidway = 0;
        QRandomGenerator random(testSeed(1));
        for (int round = 0; round < kKills; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(CRASH_WRITER), {path, QString::number(round * 1000000LL)});
            QVERIFY(writer.waitForStarted());
            // Start the clock at the first acknowledgement: on a loaded machine the writer may
            // take longer than the whole kill window just to start.
            QVERIFY(writer.waitForReadyRead(30000));
            QTest::qWait(static_cast<int>(random.bounded(5, 90)));
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished());
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            // The last piece has no newline yet when the kill came mid-line: not acknowledged.
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                QVERIFY2(!lines[i].startsWith("error"), lines[i].constData());
                if (lines[i].startsWith("ack "))
                    acknowledged << QString::fromLatin1(lines[i].mid(4));
            }
            if (writer.exitStatus() == QProcess::CrashExit)
                ++killedMidway;
            if (round % 50 == 49 || round == kKills - 1) {
                QCOMPARE(integrity(path), QStringLiteral("ok"));
                auto store = SqliteCalendarStore::open(path);
                QVERIFY(store.ok());
                for (const QString &id : std::as_const(acknowledged))
                    QVERIFY2(store.value()->eventWithIdentifier(id), qPrintable(id));
            }
        }
        qInfo("%d kills, %d acknowledged saves, all present", killedMidway, int(acknowledged.size()));
        QVERIFY(killedMidway >= kKills * 9 / 10);
        QVERIFY(acknowledged.size() >= kKills);
    }
};

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "tst_crash_safety.moc"
