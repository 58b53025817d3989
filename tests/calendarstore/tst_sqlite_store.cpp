#include "StoreFixture.h"

#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/SqliteSchema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>

using namespace brisvane;
using namespace brisvane::test;

// What only the file store does: its schema and journal, refusing files it must not touch,
// remembering across opens, and noticing commits made through another connection.
class SqliteStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("calendar.sqlite")); }

    static QByteArray digest(const QString &file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // What the main file, its journal and a rollback journal beside them hold; a file that is
    // not there holds nothing (SQLite may leave an empty journal where there was none).
    static QList<QByteArray> files(const QString &file)
    {
        QList<QByteArray> out;
        for (const char *suffix : {"", "-wal", "-journal"})
            out << digest(file + QLatin1String(suffix));
        return out;
    }

    // Opening the store must refuse the journal beside it, touching no file.
    void expectRefusedAsForeign(const QString &wal)
    {
        QCOMPARE(wal, path() + QStringLiteral("-wal"));
        const QList<QByteArray> before = files(path());
        const auto refused = SqliteCalendarStore::open(path());
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().code, CalendarStoreErrorCode::foreignJournal);
        QVERIFY(refused.error().localizedDescription().contains(QLatin1String("calendar.sqlite-wal")));
        QCOMPARE(files(path()), before);
    }

    // ... and with that journal moved aside, the store holds its own `mine` events, as before.
    void expectRefusedLeavingMine(const QString &wal, int mine)
    {
        expectRefusedAsForeign(wal);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFile::remove(wal));
        const auto events = allEvents(path());
        QCOMPARE(events.size(), std::size_t(mine));
        for (const auto &e : events)
            QCOMPARE(e.title, std::optional<QString>(QStringLiteral("mine")));
    }

    // Runs SQL on the file (the store's by default) through a connection of its own.
    void raw(const QStringList &statements, const QString &file = QString())
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(file.isEmpty() ? path() : file);
            QVERIFY(db.open());
            for (const QString &sql : statements) {
                QSqlQuery q(db);
                QVERIFY2(q.exec(sql), qPrintable(sql));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }

    // A store of `count` events titled `title`, closed again.
    static void fill(const QTemporaryDir &dir, int count, const QString &title)
    {
        auto store = makeStore(QStringLiteral("sqlite"), dir);
        for (int i = 0; i < count; ++i)
            QVERIFY(store->saveEvent(timedEvent(*store, title, at(2025, 1 + i % 12, 1 + i % 28, 9)), Span::thisEvent).ok());
    }

    // The file as a version that did not name its store left it: no name, schema version 4.
    void unname(const QString &file)
    {
        raw({QStringLiteral("DROP TABLE store_identity"), QStringLiteral("UPDATE schema_version SET version = 4")}, file);
    }

    // The writes of a version that did not name its store: each event again, under a new name.
    inline static const QString kCopyEvents = QStringLiteral(
        "INSERT INTO events SELECT id || '-again', series_id, revision, calendar_id, range_start, range_end, body FROM events");

    // What a writer killed before a checkpoint leaves: runs the statements, then copies the
    // main file and its journal to `image` while the commits are still only in the journal.
    static void copyUncheckpointed(const QString &file, const QStringList &statements, const QString &image)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("held"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            for (const QString &sql : QStringList{QStringLiteral("PRAGMA wal_autocheckpoint=0")} + statements) {
                QSqlQuery q(db);
                QVERIFY2(q.exec(sql), qPrintable(sql));
            }
            QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
            for (const char *suffix : {"", "-wal"}) {
                QFile::remove(image + QLatin1String(suffix));
                QVERIFY(QFile::copy(file + QLatin1String(suffix), image + QLatin1String(suffix)));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("held"));
    }

    // The first column of what the query gives on the file, or on its main file alone.
    static QStringList column(const QString &file, const QString &sql, bool withoutJournal = false)
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("column"));
            db.setDatabaseName(file);
            if (withoutJournal) {
                db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
            }
            QSqlQuery q(db);
            if (db.open() && q.exec(sql))
                while (q.next())
                    out << q.value(0).toString();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("column"));
        return out;
    }

    // A new file as SQLite first writes it for the journal: one page that holds nothing.
    void makeNewFile()
    {
        raw({QStringLiteral("PRAGMA journal_mode=WAL")});
        QCOMPARE(QFileInfo(path()).size(), 4096);
        QVERIFY(!QFileInfo::exists(path() + QStringLiteral("-wal")));
    }

    // The store at `source` made over in a new file at path(), its commits all still in the
    // journal, as a first open killed before its checkpoint leaves it: the main file is still
    // the one page SQLite first wrote. The first table comes in a commit of its own, the rest
    // of the store (unless `firstTableOnly`) in one more.
    void makeOverInJournal(const QString &source, bool firstTableOnly = false)
    {
        const QStringList tables = column(source, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        QStringList creations = column(source,
                                       QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                                                      "name NOT LIKE 'sqlite%' ORDER BY rowid"));
        QVERIFY(!creations.isEmpty() && creations.first().startsWith(QLatin1String("CREATE TABLE")));
        QStringList writes{QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("ATTACH '%1' AS made").arg(source),
                           creations.takeFirst()};
        if (!firstTableOnly) {
            writes << QStringLiteral("BEGIN");
            writes += creations;
            for (const QString &table : tables)
                writes << QStringLiteral("INSERT INTO main.%1 SELECT * FROM made.%1").arg(table);
            writes << QStringLiteral("COMMIT");
        }
        QTemporaryDir scratch;
        copyUncheckpointed(scratch.filePath(QStringLiteral("calendar.sqlite")), writes, path());
        QCOMPARE(QFileInfo(path()).size(), 4096);
    }

    // The rollback journal SQLite keeps while it first writes a new file: no page in it, no
    // page before the write.
    void writeFirstPageJournal()
    {
        QFile journal(path() + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        // Its header: the magic, no page in it, a nonce, 0 pages before, sector and page size.
        const QByteArray header = QByteArray::fromHex("d9d505f920a163d700000000ce2d7be9000000000000020000001000");
        journal.write(header.leftJustified(512, '\0'));
    }

    static std::vector<StoreEvent> allEvents(const QString &file)
    {
        auto opened = SqliteCalendarStore::open(file);
        if (!opened.ok())
            return {};
        opened.value()->requestFullAccess(EntityType::event).waitForFinished();
        return opened.value()->events(at(2025, 1, 1), at(2026, 1, 1));
    }

private slots:
    void init() { m_dir = QTemporaryDir(); }

    void defaultPathIsInTheDataFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(SqliteCalendarStore::defaultPath().endsWith(QLatin1String("/calendar.sqlite")));
        QVERIFY(SqliteCalendarStore::defaultPath().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    }

    void newFileHasSchemaVersionAndWal()
    {
        auto store = makeStore(QStringLiteral("sqlite"), m_dir);
        QCOMPARE(SqliteCalendarStore::open(path()).ok(), true); // a second store on the same file
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        {
            db.setDatabaseName(path());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT version FROM schema_version")) && q.next());
            QCOMPARE(q.value(0).toInt(), sqliteschema::kCurrentVersion);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
    }

    void reopeningKeepsEverything()
    {
        QString id;
        {
            auto store = makeStore(QStringLiteral("sqlite"), m_dir);
            StoreEvent e = timedEvent(*store, QStringLiteral("kept"), at(2025, 5, 5, 5));
            e.recurrenceRules = {rule(RecurrenceFrequency::monthly, 1, RecurrenceEnd{std::nullopt, 3})};
            id = store->saveEvent(e, Span::thisEvent)->eventIdentifier;
            QVERIFY(store->setUserAddresses({QStringLiteral("a@b.c")}).ok());
        }
        auto again = SqliteCalendarStore::open(path());
        QVERIFY(again.ok());
        auto &store = *again.value();
        QCOMPARE(store.authorizationStatus(EntityType::event), AuthorizationStatus::fullAccess);
        QCOMPARE(store.calendars(EntityType::event).size(), std::size_t(1));
        QCOMPARE(store.userAddresses(), QStringList{QStringLiteral("a@b.c")});
        QCOMPARE(store.eventWithIdentifier(id)->title, std::optional<QString>(QStringLiteral("kept")));
        QCOMPARE(store.events(at(2025, 1, 1), at(2026, 1, 1)).size(), std::size_t(3));
    }

    // A store written before calendars kept their subscription address opens, keeps what it
    // held and gains the address, none for the calendars it had.
    void storeWithoutAddressesUpgrades()
    {
        QString eventID;
        QString calendarID;
        {
            auto store = makeStore(QStringLiteral("sqlite"), m_dir);
            calendarID = store->defaultCalendarForNewEvents()->calendarIdentifier;
            eventID =
                store->saveEvent(timedEvent(*store, QStringLiteral("kept"), at(2025, 5, 5, 5)), Span::thisEvent)->eventIdentifier;
        }
        raw({QStringLiteral("ALTER TABLE calendars DROP COLUMN subscription_url"),
             QStringLiteral("UPDATE schema_version SET version = 2")});

        StoreCalendar feed;
        feed.title = QStringLiteral("Lunar feed");
        feed.isSubscribed = true;
        feed.allowsContentModifications = false;
        feed.subscriptionUrl = QUrl(QStringLiteral("https://feeds.example.org/lunar.ics"));
        QString feedID;
        {
            auto opened = SqliteCalendarStore::open(path());
            QVERIFY(opened.ok());
            auto &store = *opened.value();
            QCOMPARE(store.eventWithIdentifier(eventID)->title, std::optional<QString>(QStringLiteral("kept")));
            QCOMPARE(store.calendarWithIdentifier(calendarID)->subscriptionUrl, std::nullopt);
            feedID = store.saveCalendar(feed)->calendarIdentifier;
        }
        auto reopened = SqliteCalendarStore::open(path());
        QVERIFY(reopened.ok());
        QCOMPARE(reopened.value()->calendarWithIdentifier(feedID)->subscriptionUrl, feed.subscriptionUrl);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
        {
            db.setDatabaseName(path());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT version FROM schema_version")) && q.next());
            QCOMPARE(q.value(0).toInt(), sqliteschema::kCurrentVersion);
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("version"));
    }

    // A store written before series followed RFC 5545 throughout opens with every occurrence:
    // the ends of counted rules are worked out again, and records without saved offsets read
    // as they did.
    void seriesOfAnEarlierStoreUpgrade()
    {
        std::vector<StoreEvent> wanted;
        {
            auto store = makeStore(QStringLiteral("sqlite"), m_dir);
            StoreEvent weekly = timedEvent(*store, QStringLiteral("Wednesdays"), at(2024, 1, 3, 15));
            weekly.timeZone = QStringLiteral("America/New_York");
            weekly.recurrenceRules = {
                *recurrence::ruleFromRRule(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE,FR;BYSETPOS=2;COUNT=8"))};
            QVERIFY(store->saveEvent(weekly, Span::thisEvent).ok());
            StoreEvent weeks = timedEvent(*store, QStringLiteral("week 52"), at(2021, 12, 31, 9));
            weeks.recurrenceRules = {*recurrence::ruleFromRRule(QStringLiteral("FREQ=YEARLY;BYWEEKNO=52;BYDAY=FR;COUNT=3"))};
            QVERIFY(store->saveEvent(weeks, Span::thisEvent).ok());
            QVERIFY(store->saveEvent(timedEvent(*store, QStringLiteral("single"), at(2024, 2, 3, 10)), Span::thisEvent).ok());
            wanted = store->events(at(2021, 1, 1), at(2025, 1, 1));
            QCOMPARE(wanted.size(), std::size_t(12));
        }
        // As the earlier store wrote them: no offsets, and the ends its reading of the rules gave.
        raw({QStringLiteral("UPDATE events SET body = json_remove(body, '$.startOffset', '$.endOffset')"),
             QStringLiteral("UPDATE events SET body = json_set(body, '$.ruleEnds[0]', json_extract(body, '$.start') + 86400)"
                            " WHERE json_array_length(body, '$.rules') > 0"),
             QStringLiteral("UPDATE schema_version SET version = 3")});
        auto opened = SqliteCalendarStore::open(path());
        QVERIFY(opened.ok());
        opened.value()->requestFullAccess(EntityType::event).waitForFinished();
        QCOMPARE(opened.value()->events(at(2021, 1, 1), at(2025, 1, 1)), wanted);
    }

    void refusedFilesAreLeftAlone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("newer version") << 0 << int(CalendarStoreErrorCode::newerVersion);
        QTest::newRow("not a database") << 1 << int(CalendarStoreErrorCode::corrupt);
        QTest::newRow("someone else's database") << 2 << int(CalendarStoreErrorCode::corrupt);
        QTest::newRow("damaged pages after a crash") << 3 << int(CalendarStoreErrorCode::corrupt);
        QTest::newRow("new file whose journal holds part of a schema") << 4 << int(CalendarStoreErrorCode::corrupt);
    }
    void refusedFilesAreLeftAlone()
    {
        QFETCH(int, kind);
        QFETCH(int, expected);
        if (kind == 0 || kind == 3) {
            auto store = makeStore(QStringLiteral("sqlite"), m_dir);
            for (int i = 0; i < 120; ++i)
                store->saveEvent(timedEvent(*store, QString(200, QLatin1Char('x')), at(2025, 1, 1 + i % 28, 9)), Span::thisEvent);
        }
        if (kind == 0) {
            raw({QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("UPDATE schema_version SET version = 99")});
        } else if (kind == 1) {
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'G'));
        } else if (kind == 2) {
            raw({QStringLiteral("CREATE TABLE notes (body TEXT)")});
        } else if (kind == 4) {
            QTemporaryDir made;
            makeStore(QStringLiteral("sqlite"), made);
            makeOverInJournal(made.filePath(QStringLiteral("calendar.sqlite")), true);
        } else {
            raw({QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("PRAGMA journal_mode=DELETE")});
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            QVERIFY(size > 8 * 4096);
            f.seek(size - 3 * 4096); // scribble over data pages, keep the header
            f.write(QByteArray(2 * 4096, '\x5a'));
            // The journal a killed writer leaves behind: only then are the pages checked.
            QFile journal(path() + QStringLiteral("-wal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
        }
        const QList<QByteArray> before = files(path());
        const auto opened = SqliteCalendarStore::open(path());
        QVERIFY(!opened.ok());
        QCOMPARE(int(opened.error().code), expected);
        QVERIFY(!opened.error().localizedDescription().isEmpty());
        QCOMPARE(files(path()), before);
    }

    // The pages are checked on opening only when the last writer did not close: its journal or
    // the journal's index is still there. A clean close removes both.
    void pagesAreCheckedAfterAnUncleanClose_data()
    {
        QTest::addColumn<QStringList>("leftovers");
        QTest::addColumn<bool>("checked");
        QTest::newRow("closed cleanly") << QStringList() << false;
        QTest::newRow("journal left") << QStringList{QStringLiteral("-wal")} << true;
        QTest::newRow("journal index left") << QStringList{QStringLiteral("-shm")} << true;
        QTest::newRow("both left") << QStringList{QStringLiteral("-wal"), QStringLiteral("-shm")} << true;
    }
    void pagesAreCheckedAfterAnUncleanClose()
    {
        QFETCH(QStringList, leftovers);
        QFETCH(bool, checked);
        {
            auto store = makeStore(QStringLiteral("sqlite"), m_dir);
            QVERIFY(store->saveEvent(timedEvent(*store, QStringLiteral("kept"), at(2025, 1, 2, 9)), Span::thisEvent).ok());
            QVERIFY(sqliteschema::needsIntegrityCheck(path())); // open: the journal is in use
        }
        QVERIFY(!QFileInfo::exists(path() + QStringLiteral("-wal")));
        QVERIFY(!QFileInfo::exists(path() + QStringLiteral("-shm")));
        for (const QString &suffix : leftovers) {
            QFile left(path() + suffix);
            QVERIFY(left.open(QIODevice::WriteOnly));
        }
        QCOMPARE(sqliteschema::needsIntegrityCheck(path()), checked);
        auto reopened = SqliteCalendarStore::open(path());
        QVERIFY(reopened.ok());
        reopened.value()->requestFullAccess(EntityType::event).waitForFinished();
        QCOMPARE(reopened.value()->events(at(2025, 1, 1), at(2025, 1, 3)).size(), std::size_t(1));
    }

    // What a writer killed mid-way leaves (the files copied while it is open), its main file
    // then damaged: refused as damaged, and left as it is.
    void damageAfterACrashIsRefused()
    {
        QTemporaryDir crashed;
        const QString image = crashed.filePath(QStringLiteral("calendar.sqlite"));
        {
            auto store = makeStore(QStringLiteral("sqlite"), m_dir);
            for (int i = 0; i < 120; ++i)
                store->saveEvent(timedEvent(*store, QString(200, QLatin1Char('x')), at(2025, 1, 1 + i % 28, 9)), Span::thisEvent);
            raw({QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")});
            QVERIFY(store->saveEvent(timedEvent(*store, QStringLiteral("last"), at(2025, 2, 1, 9)), Span::thisEvent).ok());
            for (const char *suffix : {"", "-wal", "-shm"})
                QVERIFY(QFile::copy(path() + QLatin1String(suffix), image + QLatin1String(suffix)));
        }
        QVERIFY(sqliteschema::needsIntegrityCheck(image));
        {
            QFile f(image);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 pages = f.size() / 4096;
            QVERIFY(pages > 8);
            f.seek(pages / 2 * 4096); // data pages the journal does not hold again
            f.write(QByteArray(2 * 4096, '\x5a'));
        }
        const QByteArray before = digest(image);
        const auto opened = SqliteCalendarStore::open(image);
        QVERIFY(!opened.ok());
        QCOMPARE(opened.error().code, CalendarStoreErrorCode::corrupt);
        QCOMPARE(digest(image), before);
    }

    // A journal copied in from another store would silently replace this store's events; its
    // pages over this file may not even read as a store, which is no damage of this file.
    void journalOfAnotherStoreIsRefused_data()
    {
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("theirs");
        QTest::newRow("a smaller store's journal") << 3 << 1;
        QTest::newRow("a much smaller store's journal") << 120 << 5;
        QTest::newRow("a much larger store's journal") << 5 << 120;
    }
    void journalOfAnotherStoreIsRefused()
    {
        QFETCH(int, mine);
        QFETCH(int, theirs);
        QTemporaryDir otherDir;
        const QString wal = path() + QStringLiteral("-wal");
        {
            auto store = makeStore(QStringLiteral("sqlite"), m_dir);
            for (int i = 0; i < mine; ++i) {
                const StoreEvent event = timedEvent(*store, QStringLiteral("mine"), at(2025, 4, 1 + i % 28, 9));
                QVERIFY(store->saveEvent(event, Span::thisEvent).ok());
            }
        }
        QVERIFY(QFileInfo(wal).size() == 0); // a clean close leaves no journal to pick up
        {
            auto store = makeStore(QStringLiteral("sqlite"), otherDir);
            for (int i = 0; i < theirs; ++i) {
                StoreEvent event = timedEvent(*store, QStringLiteral("theirs"), at(2025, 4, 2 + i % 27, 9));
                event.notes = QString(300, QLatin1Char('t'));
                QVERIFY(store->saveEvent(event, Span::thisEvent).ok());
            }
            const QString theirWal = otherDir.filePath(QStringLiteral("calendar.sqlite-wal"));
            QVERIFY(QFileInfo(theirWal).size() > 0);
            QFile::remove(wal);
            QVERIFY(QFile::copy(theirWal, wal));
        }
        expectRefusedLeavingMine(wal, mine);
    }

    // A file from before stores were named can't say whose a journal beside it is: a backup put
    // back beside another store's journal would show the other store's events. Refused, and
    // both files left as they are, unless the journal's pages show it continues this file.
    void journalOfAnotherStoreBesideAnUnnamedOneIsRefused_data()
    {
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("theirs");
        QTest::addColumn<bool>("theirsUnnamed");
        QTest::newRow("a named store's journal") << 87 << 39 << false;
        QTest::newRow("an unnamed store's journal") << 87 << 39 << true;
        QTest::newRow("a larger unnamed store's journal") << 39 << 87 << true;
    }
    void journalOfAnotherStoreBesideAnUnnamedOneIsRefused()
    {
        QFETCH(int, mine);
        QFETCH(int, theirs);
        QFETCH(bool, theirsUnnamed);
        fill(m_dir, mine, QStringLiteral("mine"));
        unname(path());
        const QString wal = path() + QStringLiteral("-wal");
        QVERIFY(!QFileInfo::exists(wal));
        QTemporaryDir otherDir;
        const QString other = otherDir.filePath(QStringLiteral("calendar.sqlite"));
        if (theirsUnnamed) {
            fill(otherDir, theirs, QStringLiteral("theirs"));
            unname(other);
            copyUncheckpointed(other, {kCopyEvents}, otherDir.filePath(QStringLiteral("image")));
            QVERIFY(QFile::copy(otherDir.filePath(QStringLiteral("image-wal")), wal));
        } else {
            auto store = makeStore(QStringLiteral("sqlite"), otherDir);
            for (int i = 0; i < theirs; ++i) {
                const StoreEvent event = timedEvent(*store, QStringLiteral("theirs"), at(2025, 1 + i % 12, 2, 9));
                QVERIFY(store->saveEvent(event, Span::thisEvent).ok());
            }
            QVERIFY(QFile::copy(other + QStringLiteral("-wal"), wal));
        }
        expectRefusedLeavingMine(wal, mine);
    }

    // A store named since its first open never has a journal without its name: over a named
    // file, a journal from a store without one is another store's, whether it still holds that
    // store's first pages or was restarted after they were copied back.
    void journalOfAnUnnamedStoreBesideANamedOneIsRefused_data()
    {
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("theirs");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("never copied back") << 75 << 5 << QStringList{kCopyEvents};
        // Their later commits change pages this store keeps other rows on, within its size.
        const QStringList restarted{kCopyEvents, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")};
        QTest::newRow("restarted") << 3 << 60
                                   << restarted + QStringList{QStringLiteral("UPDATE calendars SET title = title || '.'")};
        QTest::newRow("restarted, events changed")
            << 3 << 60 << restarted + QStringList{QStringLiteral("UPDATE events SET revision = revision + 1")};
    }
    void journalOfAnUnnamedStoreBesideANamedOneIsRefused()
    {
        QFETCH(int, mine);
        QFETCH(int, theirs);
        QFETCH(QStringList, writes);
        fill(m_dir, mine, QStringLiteral("mine"));
        const QString wal = path() + QStringLiteral("-wal");
        QVERIFY(!QFileInfo::exists(wal));
        QTemporaryDir otherDir;
        const QString other = otherDir.filePath(QStringLiteral("calendar.sqlite"));
        fill(otherDir, theirs, QStringLiteral("theirs"));
        unname(other);
        copyUncheckpointed(other, writes, otherDir.filePath(QStringLiteral("image")));
        QVERIFY(QFile::copy(otherDir.filePath(QStringLiteral("image-wal")), wal));
        expectRefusedLeavingMine(wal, mine);
    }

    // The journal an unnamed store's own writer left when it was killed is applied.
    void ownJournalOfAnUnnamedStoreIsApplied_data()
    {
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<int>("expected");
        QTest::newRow("events added") << QStringList{kCopyEvents} << 174;
        QTest::newRow("events added, copied back")
            << QStringList{kCopyEvents, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")} << 174;
        QTest::newRow("store being named")
            << QStringList{QStringLiteral("CREATE TABLE store_identity (id TEXT NOT NULL, commits INTEGER NOT NULL DEFAULT 0)"),
                           QStringLiteral("INSERT INTO store_identity (id) VALUES ('named while killed')"),
                           QStringLiteral("UPDATE schema_version SET version = 5")}
            << 87;
    }
    void ownJournalOfAnUnnamedStoreIsApplied()
    {
        QFETCH(QStringList, writes);
        QFETCH(int, expected);
        fill(m_dir, 87, QStringLiteral("mine"));
        unname(path());
        QTemporaryDir crashed;
        const QString image = crashed.filePath(QStringLiteral("calendar.sqlite"));
        copyUncheckpointed(path(), writes, image);
        QVERIFY(sqliteschema::needsIntegrityCheck(image));
        QCOMPARE(allEvents(image).size(), std::size_t(expected));
    }

    // A new store's first open killed before its commits were copied into the main file: the
    // main file is still the one page SQLite first wrote, the store is in the journal or, killed
    // earlier, the journal of that first page is left. The next open finishes the store.
    void firstOpenCutShortOpens_data()
    {
        QTest::addColumn<bool>("inJournal");
        QTest::newRow("killed while the first page was written") << false;
        QTest::newRow("killed with the store in the journal") << true;
    }
    void firstOpenCutShortOpens()
    {
        QFETCH(bool, inJournal);
        QTemporaryDir made;
        const QString source = made.filePath(QStringLiteral("calendar.sqlite"));
        QStringList calendars;
        if (inJournal) {
            makeStore(QStringLiteral("sqlite"), made);
            calendars = column(source, QStringLiteral("SELECT id FROM calendars ORDER BY id"));
            QCOMPARE(calendars.size(), 2);
            makeOverInJournal(source);
        } else {
            makeNewFile();
            writeFirstPageJournal(); // as SQLite left it
        }
        if (QTest::currentTestFailed())
            return;

        auto opened = SqliteCalendarStore::open(path());
        if (!opened.ok())
            QFAIL(qPrintable(opened.error().localizedDescription()));
        auto &store = *opened.value();
        store.requestFullAccess(EntityType::event).waitForFinished();
        store.requestFullAccess(EntityType::reminder).waitForFinished();
        QCOMPARE(store.calendars(EntityType::event).size(), std::size_t(1));
        QCOMPARE(store.calendars(EntityType::reminder).size(), std::size_t(1));
        if (inJournal)
            QCOMPARE(column(path(), QStringLiteral("SELECT id FROM calendars ORDER BY id")), calendars);
        QCOMPARE(column(path(), QStringLiteral("SELECT version FROM schema_version")),
                 QStringList{QString::number(sqliteschema::kCurrentVersion)});
        // The open copied the store into the main file, so later commits don't pile up in a
        // journal over a file that holds nothing.
        QCOMPARE(column(path(), QStringLiteral("SELECT version FROM schema_version"), true),
                 QStringList{QString::number(sqliteschema::kCurrentVersion)});
    }

    // The rollback journal of a new file's first page, left beside a store that lives in its
    // journal over the page SQLite first wrote: rolled back, it would empty the file, and SQLite
    // then drops the journal with the whole store. The store opens with every event, copied
    // into the main file, and opens again after. An empty main file (beside which SQLite drops
    // any journal on sight) or another store's journal is refused, and no file is touched.
    void strayRollbackJournalLeavesTheStoreInItsJournal_data()
    {
        QTest::addColumn<bool>("emptyMain");
        QTest::addColumn<bool>("theirs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("main file as SQLite first wrote it") << false << false << true;
        QTest::newRow("main file empty") << true << false << false;
        QTest::newRow("another store's journal") << false << true << false;
    }
    void strayRollbackJournalLeavesTheStoreInItsJournal()
    {
        QFETCH(bool, emptyMain);
        QFETCH(bool, theirs);
        QFETCH(bool, opens);
        QTemporaryDir made;
        fill(made, 40, QStringLiteral("kept"));
        makeOverInJournal(made.filePath(QStringLiteral("calendar.sqlite")));
        if (theirs) {
            QTemporaryDir otherDir;
            fill(otherDir, 3, QStringLiteral("theirs"));
            const QString other = otherDir.filePath(QStringLiteral("calendar.sqlite"));
            copyUncheckpointed(other, {QStringLiteral("UPDATE store_identity SET commits = commits + 1")},
                               otherDir.filePath(QStringLiteral("image")));
            QVERIFY(QFile::remove(path() + QStringLiteral("-wal")));
            QVERIFY(QFile::copy(otherDir.filePath(QStringLiteral("image-wal")), path() + QStringLiteral("-wal")));
        }
        if (emptyMain)
            QVERIFY(QFile::resize(path(), 0));
        writeFirstPageJournal();
        if (QTest::currentTestFailed())
            return;

        const QList<QByteArray> before = files(path());
        {
            auto opened = SqliteCalendarStore::open(path());
            QCOMPARE(opened.ok(), opens);
            if (!opens) {
                QCOMPARE(files(path()), before);
                return;
            }
            QCOMPARE(column(path(), QStringLiteral("SELECT count(*) FROM events"), true), QStringList{QStringLiteral("40")});
        }
        const auto events = allEvents(path());
        QCOMPARE(events.size(), std::size_t(40));
        for (const auto &e : events)
            QCOMPARE(e.title, std::optional<QString>(QStringLiteral("kept")));
    }

    // A new file holds nothing to lose, yet another store's journal over it holds only the pages
    // that store changed: the file is still refused.
    void journalOfAnotherStoreBesideANewFileIsRefused()
    {
        makeNewFile();
        QTemporaryDir otherDir;
        auto theirs = makeStore(QStringLiteral("sqlite"), otherDir);
        QVERIFY(theirs->saveEvent(timedEvent(*theirs, QStringLiteral("theirs"), at(2025, 4, 2, 9)), Span::thisEvent).ok());
        const QString wal = path() + QStringLiteral("-wal");
        QVERIFY(QFile::copy(otherDir.filePath(QStringLiteral("calendar.sqlite-wal")), wal));
        expectRefusedAsForeign(wal);
    }

    // A file its owner may not write opens for reading and says so at once; one that would
    // need an upgrade is refused. Root, who could write it all the same, leaves it as it is.
    void readOnlyFileSaysSoAtOpen_data()
    {
        QTest::addColumn<bool>("upgrade");
        QTest::newRow("current file") << false;
        QTest::newRow("file of an earlier version") << true;
    }
    void readOnlyFileSaysSoAtOpen()
    {
        QFETCH(bool, upgrade);
        fill(m_dir, 3, QStringLiteral("kept"));
        if (upgrade)
            raw({QStringLiteral("UPDATE schema_version SET version = 4")});
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = digest(path());
        {
            auto opened = SqliteCalendarStore::open(path());
            if (upgrade) {
                QVERIFY(!opened.ok());
                QCOMPARE(opened.error().code, CalendarStoreErrorCode::cannotOpenReadOnly);
            } else {
                QVERIFY(opened.ok());
                auto &store = *opened.value();
                QCOMPARE(store.errorText(), calendarStoreErrorMessage(CalendarStoreErrorCode::storeReadOnly));
                QCOMPARE(store.events(at(2025, 1, 1), at(2026, 1, 1)).size(), std::size_t(3));
                QVERIFY(!store.saveEvent(timedEvent(store, QStringLiteral("new"), at(2025, 6, 6, 6)), Span::thisEvent).ok());
            }
        }
        QCOMPARE(digest(path()), before);

        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
        auto writable = SqliteCalendarStore::open(path());
        QVERIFY(writable.ok());
        QCOMPARE(writable.value()->errorText(), QString());
    }

    // Events whose stored body can't be read are left out, and the store's line says how many,
    // each counted once however often it is read and by whichever connection.
    void unreadableEventsAreCounted()
    {
        fill(m_dir, 5, QStringLiteral("kept"));
        raw({QStringLiteral(
            "UPDATE events SET body = 'garbage{' WHERE rowid IN (SELECT rowid FROM events ORDER BY rowid LIMIT 2)")});
        auto opened = SqliteCalendarStore::open(path());
        QVERIFY(opened.ok());
        auto &store = *opened.value();
        QSignalSpy changed(&store, &CalendarStore::errorTextChanged);
        QCOMPARE(store.errorText(), QString());
        QCOMPARE(store.events(at(2025, 1, 1), at(2026, 1, 1)).size(), std::size_t(3));
        QVERIFY2(store.errorText().contains(QLatin1String("2 events")), qPrintable(store.errorText()));
        QCOMPARE(store.errorText(), unreadableEventsMessage(2));
        QTRY_VERIFY(!changed.isEmpty());

        QCOMPARE(store.events(at(2025, 1, 1), at(2026, 1, 1)).size(), std::size_t(3));
        auto reader = store.openReader();
        auto seen = reader->run([](const CalendarStoreConnection &c) {
            int n = 0;
            c.enumerateEvents(at(2025, 1, 1), at(2026, 1, 1), {}, {}, [&](const StoreEvent &) { ++n; });
            return n;
        });
        seen.waitForFinished();
        QCOMPARE(seen.result(), 3);
        QCOMPARE(store.errorText(), unreadableEventsMessage(2));
    }

    // Only a damaged file is reported as damaged; anything else says why it could not be opened.
    void openFailuresSayWhy_data()
    {
        QTest::addColumn<int>("sqliteCode");
        QTest::addColumn<int>("expected");
        QTest::newRow("corrupt") << 11 << int(CalendarStoreErrorCode::corrupt);
        QTest::newRow("corrupt, extended") << (11 | 1 << 8) << int(CalendarStoreErrorCode::corrupt);
        QTest::newRow("not a database") << 26 << int(CalendarStoreErrorCode::corrupt);
        QTest::newRow("read-only") << 8 << int(CalendarStoreErrorCode::cannotOpenReadOnly);
        QTest::newRow("read-only, can't set up the journal") << (8 | 5 << 8) << int(CalendarStoreErrorCode::cannotOpenReadOnly);
        QTest::newRow("busy") << 5 << int(CalendarStoreErrorCode::cannotOpenLocked);
        QTest::newRow("can't open") << 14 << int(CalendarStoreErrorCode::cannotOpenDenied);
        QTest::newRow("not authorised") << 23 << int(CalendarStoreErrorCode::cannotOpenDenied);
        QTest::newRow("disk i/o, read") << (10 | 1 << 8) << int(CalendarStoreErrorCode::cannotOpenDisk);
        QTest::newRow("anything else") << 1 << int(CalendarStoreErrorCode::cannotOpen);
    }
    void openFailuresSayWhy()
    {
        QFETCH(int, sqliteCode);
        QFETCH(int, expected);
        QCOMPARE(int(sqliteschema::openFailureOf(sqliteCode, CalendarStoreErrorCode::cannotOpen)), expected);
    }

    // A lock holds for root as for anyone, unlike a read-only folder.
    void lockedStoreIsNotCalledDamaged()
    {
        makeStore(QStringLiteral("sqlite"), m_dir);
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(path());
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            for (const char *sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"})
                QVERIFY2(q.exec(QString::fromLatin1(sql)), sql);
            const auto opened = SqliteCalendarStore::open(path());
            QVERIFY(!opened.ok());
            QCOMPARE(opened.error().code, CalendarStoreErrorCode::cannotOpenLocked);
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QVERIFY(SqliteCalendarStore::open(path()).ok());
    }

    void noticesCommitsOfAnotherConnection()
    {
        auto watcher = makeStore(QStringLiteral("sqlite"), m_dir);
        auto writer = SqliteCalendarStore::open(path());
        QVERIFY(writer.ok());
        QTest::qWait(200); // the watcher's own commits have been announced
        QSignalSpy spy(watcher.get(), &CalendarStore::changed);
        QTest::qWait(50); // polling starts once someone listens
        for (int i = 0; i < 3; ++i)
            QVERIFY(writer.value()
                        ->saveEvent(timedEvent(*writer.value(), QStringLiteral("elsewhere"), at(2025, 9, 9, 9)), Span::thisEvent)
                        .ok());
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 3000);
        QTest::qWait(SqliteCalendarStore::kPollIntervalMs + 200);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(watcher->events(at(2025, 9, 9), at(2025, 9, 10)).size(), std::size_t(3));
    }

    void readerSeesLaterCommits()
    {
        auto store = makeStore(QStringLiteral("sqlite"), m_dir);
        auto reader = store->openReader();
        const auto count = [&] {
            auto f = reader->run([](const CalendarStoreConnection &c) {
                int n = 0;
                c.enumerateEvents(at(2025, 1, 1), at(2026, 1, 1), {}, {}, [&](const StoreEvent &) { ++n; });
                return n;
            });
            f.waitForFinished();
            return f.result();
        };
        QCOMPARE(count(), 0);
        QVERIFY(store->saveEvent(timedEvent(*store, QStringLiteral("new"), at(2025, 3, 3, 3)), Span::thisEvent).ok());
        QCOMPARE(count(), 1);
    }
};

QTEST_GUILESS_MAIN(SqliteStoreTest)
#include "tst_sqlite_store.moc"
