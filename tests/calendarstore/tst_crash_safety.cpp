#include "StoreFixture.h"
#include "support/TestSeed.h"

#include "platform/calendarstore/SqliteSchema.h"

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>

using namespace brisvane;
using namespace brisvane::test;
using brisvane::testing::testSeed;

// A writer process is killed with SIGKILL at random moments, again and again; afterwards the
// file must pass SQLite's integrity check and hold every write the writer had acknowledged,
// with the content it acknowledged: events made, changed and removed, series split, reminders.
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

    // What the store must hold: per event its title ("*" any, "-" removed); a write announced
    // but not acknowledged may have landed or not, so its event may hold either title.
    struct Expected
    {
        QHash<QString, QString> titles;
        QHash<QString, QString> maybe;
        QHash<QString, QString> reminders;
        int acknowledged = 0;
    };

    static void read(const QList<QByteArray> &lines, Expected &expected)
    {
        QString pendingId, pendingValue;
        // The last piece has no newline yet when the kill came mid-line: not acknowledged.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines[i]);
            QVERIFY2(!line.startsWith(QLatin1String("error")), qPrintable(line));
            const QString kind = line.section(QLatin1Char(' '), 0, 0);
            const QString id = line.section(QLatin1Char(' '), 1, 1);
            const QString value = line.section(QLatin1Char(' '), 2);
            if (kind == QLatin1String("want")) {
                pendingId = id;
                pendingValue = value;
            } else if (kind == QLatin1String("ack")) {
                expected.titles.insert(id, value);
                expected.maybe.remove(id);
                pendingId.clear();
                ++expected.acknowledged;
            } else if (kind == QLatin1String("ack-reminder")) {
                expected.reminders.insert(id, value);
                ++expected.acknowledged;
            }
        }
        if (!pendingId.isEmpty())
            expected.maybe.insert(pendingId, pendingValue);
    }

    static void check(CalendarStore &store, const Expected &expected)
    {
        for (auto it = expected.titles.cbegin(); it != expected.titles.cend(); ++it) {
            const auto event = store.eventWithIdentifier(it.key());
            const QString held = !event            ? QStringLiteral("-")
                : it.value() == QLatin1String("*") ? QStringLiteral("*")
                                                   : event->title.value_or(QString());
            const QString other = expected.maybe.value(it.key());
            const bool removedMaybe = other == QLatin1String("-") && !event;
            QVERIFY2(held == it.value() || (!other.isEmpty() && (held == other || removedMaybe)),
                     qPrintable(it.key() + QStringLiteral(": holds \"") + held + QStringLiteral("\", acknowledged \"") +
                                it.value() + QLatin1Char('"')));
        }
        QHash<QString, QString> reminders;
        for (const auto &r : store.incompleteReminders(std::nullopt, std::nullopt).result())
            reminders.insert(r.calendarItemIdentifier, r.title.value_or(QString()));
        for (auto it = expected.reminders.cbegin(); it != expected.reminders.cend(); ++it)
            QCOMPARE(reminders.value(it.key()), it.value());
    }

private slots:
    void killedWriterLosesNothingAcknowledged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("calendar.sqlite"));
        Expected expected;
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
            read(writer.readAllStandardOutput().split('\n'), expected);
            // What it left behind has the next open check the pages.
            QVERIFY(sqliteschema::needsIntegrityCheck(path));
            if (QTest::currentTestFailed())
                return;
            if (writer.exitStatus() == QProcess::CrashExit)
                ++killedMidway;
            if (round % 50 == 49 || round == kKills - 1) {
                QCOMPARE(integrity(path), QStringLiteral("ok"));
                auto store = SqliteCalendarStore::open(path);
                QVERIFY(store.ok());
                check(*store.value(), expected);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        qInfo("%d kills, %d acknowledged writes, all present as written", killedMidway, expected.acknowledged);
        QVERIFY(killedMidway >= kKills * 9 / 10);
        QVERIFY(expected.acknowledged >= kKills);
    }
};

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "tst_crash_safety.moc"
