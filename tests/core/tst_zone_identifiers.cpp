/*
 * Checks how time zone names given as text are turned into canonical tzdata names and working
 * zones. A name has to pass three stages: the form of the text, the lookup in a tzdata.zi file
 * that resolves links to zones, and the QTimeZone made from the result. Expected values come from
 * fixed tables, from a second, simpler reading of the system's file, and from a small file that a
 * test writes itself. The folder is chosen through the TZDIR environment variable, so tests that
 * change it use a scope object that puts it back.
 */
#include "core/ZoneIdentifiers.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace brisvane;

namespace {

// One instant in each half of the year, so that a zone with summer time shows both of its offsets.
const QDateTime kJanuary(QDate(2025, 1, 15), QTime(12, 0), QTimeZone::utc());
const QDateTime kJuly(QDate(2025, 7, 15), QTime(12, 0), QTimeZone::utc());

// The system database read plainly, apart from the code under test.
struct Database
{
    QSet<QByteArray> zones;
    QList<QPair<QByteArray, QByteArray>> links; // target, alias

    // True for a zone or an alias. A name that appears only as the target of a link does not
    // count.
    bool names(const QByteArray &name) const
    {
        return zones.contains(name) ||
            std::any_of(links.cbegin(), links.cend(), [&](const auto &link) { return link.second == name; });
    }
};

// Reads only the compact keywords, Z for a zone and L for a link; rule lines and a zone's
// continuation lines start with something else and are passed over. A file that cannot be opened
// gives an empty database, which initTestCase turns into a failure.
Database systemDatabase()
{
    Database db;
    QFile file(zoneids::databaseDirectory() + QStringLiteral("/tzdata.zi"));
    if (!file.open(QIODevice::ReadOnly))
        return db;
    while (!file.atEnd()) {
        // simplified() turns tabs and runs of spaces into single spaces and drops the line ending,
        // which would otherwise stick to the last field, a link's alias.
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "Z")
            db.zones.insert(fields[1]);
        else if (fields.size() == 3 && fields[0] == "L")
            db.links.append({fields[1], fields[2]});
    }
    return db;
}

// Restores TZDIR however the test ends.
struct TzdirScope
{
    // The initialisers take the old state before the body overwrites the variable. m_had is needed
    // because the bytes from qgetenv are empty both for an unset and for an empty variable.
    explicit TzdirScope(const QByteArray &value)
        : m_had(qEnvironmentVariableIsSet("TZDIR"))
        , m_old(qgetenv("TZDIR"))
    {
        qputenv("TZDIR", value);
    }
    ~TzdirScope()
    {
        if (m_had)
            qputenv("TZDIR", m_old);
        else
            qunsetenv("TZDIR");
    }
    bool m_had;
    QByteArray m_old;
};

} // namespace

class ZoneIdentifiersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the other tests. When it fails QTest runs none of them, so the loop over the
    // zones cannot pass by having nothing to go through.
    void initTestCase() { QVERIFY2(!systemDatabase().zones.isEmpty(), "the tzdata package's tzdata.zi is needed"); }

    void acceptsZonesAndAliases_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("canonical");
        QTest::addColumn<int>("january"); // offset in seconds on 2025-01-15 12:00 UTC
        QTest::addColumn<int>("july");
        // A plain literal is stored as a QString, which suits the id column; the canonical name
        // must be made a QByteArray because the stored type has to match its column.
        QTest::newRow("Europe/Kiev") << "Europe/Kiev" << QByteArray("Europe/Kyiv") << 7200 << 10800;
        QTest::newRow("US/Central") << "US/Central" << QByteArray("America/Chicago") << -21600 << -18000;
        QTest::newRow("Asia/Calcutta") << "Asia/Calcutta" << QByteArray("Asia/Kolkata") << 19800 << 19800;
        QTest::newRow("Asia/Saigon") << "Asia/Saigon" << QByteArray("Asia/Ho_Chi_Minh") << 25200 << 25200;
        QTest::newRow("America/Buenos_Aires")
            << "America/Buenos_Aires" << QByteArray("America/Argentina/Buenos_Aires") << -10800 << -10800;
        // At 32 characters this must still be accepted, while refusesOtherText_data has 65
        // characters refused, so the length limit lies in between.
        QTest::newRow("longest name") << "America/Argentina/ComodRivadavia" << QByteArray("America/Argentina/Catamarca") << -10800
                                      << -10800;
        QTest::newRow("GMT") << "GMT" << QByteArray("Etc/GMT") << 0 << 0;
        QTest::newRow("UTC") << "UTC" << QByteArray("Etc/UTC") << 0 << 0;
        QTest::newRow("Etc/UTC") << "Etc/UTC" << QByteArray("Etc/UTC") << 0 << 0;
        // The sign is POSIX's: five hours behind UTC.
        QTest::newRow("Etc/GMT+5") << "Etc/GMT+5" << QByteArray("Etc/GMT+5") << -18000 << -18000;
        // The mirror case: minus means ahead of UTC, 14 × 3600 = 50400 seconds.
        QTest::newRow("Etc/GMT-14") << "Etc/GMT-14" << QByteArray("Etc/GMT-14") << 50400 << 50400;
        // Expects the database to list this name as a zone of its own. If it were a link there,
        // the canonical name would be that of the zone it leads to.
        QTest::newRow("CET") << "CET" << QByteArray("CET") << 3600 << 7200;
        QTest::newRow("EST5EDT") << "EST5EDT" << QByteArray("EST5EDT") << -18000 << -14400;
        QTest::newRow("Europe/Kyiv") << "Europe/Kyiv" << QByteArray("Europe/Kyiv") << 7200 << 10800;
        QTest::newRow("Europe/Oslo") << "Europe/Oslo" << QByteArray("Europe/Oslo") << 3600 << 7200;
        // January is summer in the southern hemisphere, so the larger offset comes first; the two
        // differ by 1800 seconds, not 3600.
        QTest::newRow("half-hour shift") << "Australia/Lord_Howe" << QByteArray("Australia/Lord_Howe") << 39600 << 37800;
    }

    void acceptsZonesAndAliases()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, canonical);
        QFETCH(int, january);
        QFETCH(int, july);
        QVERIFY(zoneids::hasIdentifierForm(id));
        QCOMPARE(zoneids::canonical(id), std::optional<QByteArray>(canonical));
        const QTimeZone zone = zoneids::zone(id);
        QVERIFY(zone.isValid());
        // The zone carries the canonical name and the alias is not kept: US/Central gives a zone
        // whose id is America/Chicago.
        QCOMPARE(zone.id(), canonical);
        QCOMPARE(zone.offsetFromUtc(kJanuary), january);
        QCOMPARE(zone.offsetFromUtc(kJuly), july);
    }

    void everyNameOfTheDatabase()
    {
        const Database db = systemDatabase();
        for (const QByteArray &name : db.zones) {
            QCOMPARE(zoneids::canonical(QString::fromLatin1(name)), std::optional<QByteArray>(name));
            QVERIFY2(zoneids::zone(QString::fromLatin1(name)).isValid(), name);
        }
        // Without this check a database with no links would leave the loop below empty and the
        // aliases untested.
        QVERIFY(!db.links.isEmpty());
        for (const auto &[target, alias] : db.links) {
            // Not compared with target, which may itself be an alias; what counts is that the
            // chain ends at a zone.
            const std::optional<QByteArray> canonical = zoneids::canonical(QString::fromLatin1(alias));
            QVERIFY2(canonical && db.zones.contains(*canonical), alias);
            // The alias's own file, loaded directly, keeps the same clock.
            const QTimeZone direct(alias);
            const QTimeZone zone = zoneids::zone(QString::fromLatin1(alias));
            QVERIFY2(zone.isValid(), alias);
            QCOMPARE(zone.offsetFromUtc(kJanuary), direct.offsetFromUtc(kJanuary));
            QCOMPARE(zone.offsetFromUtc(kJuly), direct.offsetFromUtc(kJuly));
        }
    }

    void refusesOtherText_data()
    {
        QTest::addColumn<QString>("text");
        // False marks texts whose characters or shape rule them out. True marks texts that look
        // like names and are refused because the database does not have them.
        QTest::addColumn<bool>("hasForm");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << "../etc/passwd" << false;
        QTest::newRow("absolute path") << "/etc/localtime" << false;
        QTest::newRow("dot-dot segment") << "Europe/../Oslo" << false;
        QTest::newRow("dot segment") << "Europe/./Oslo" << false;
        QTest::newRow("empty segment") << "Europe//Oslo" << false;
        QTest::newRow("trailing slash") << "Europe/Oslo/" << false;
        QTest::newRow("trailing dot") << "Europe/Oslo." << false;
        QTest::newRow("table file") << "zone.tab" << false;
        // Read as a C string this would end at the NUL and pass for Europe/Oslo.
        QTest::newRow("NUL inside") << QStringLiteral("Europe/Oslo") + QChar(0) + QStringLiteral("x") << false;
        QTest::newRow("space") << " Europe/Oslo" << false;
        QTest::newRow("non-ASCII letter") << "Europe/Zürich" << false;
        QTest::newRow("POSIX rule with rules") << "EST5EDT,M3.2.0,M11.1.0" << false;
        QTest::newRow("Qt's offset name") << "UTC+05:00" << false;
        QTest::newRow("300 characters") << QString(300, u'A') << false;
        QTest::newRow("65 characters") << QString(65, u'A') << false;
        QTest::newRow("unknown word") << "Foo" << true;
        // QTimeZone itself can take a POSIX rule as an id, so the refusal has to come from the
        // name lookup.
        QTest::newRow("POSIX rule") << "ABC5" << true;
        QTest::newRow("wrong case") << "europe/oslo" << true;
        QTest::newRow("posixrules") << "posixrules" << true;
        QTest::newRow("localtime") << "localtime" << true;
        // Some systems keep such copies as files in the zoneinfo folder. A file being there is not
        // enough: the name has to be in tzdata.zi.
        QTest::newRow("right/ copy") << "right/Europe/Oslo" << true;
        QTest::newRow("posix/ copy") << "posix/Europe/Oslo" << true;
        QTest::newRow("folder") << "Europe" << true;
    }

    void refusesOtherText()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasForm);
        const Database db = systemDatabase();
        // A system's tzdata may define one of these names, for example as a link, and then
        // accepting it is right.
        if (db.names(text.toLatin1()))
            QSKIP("a name of this database");
        QCOMPARE(zoneids::hasIdentifierForm(text), hasForm);
        QCOMPARE(zoneids::canonical(text), std::nullopt);
        QVERIFY(!zoneids::zone(text).isValid());
        // Qt's list decides without the database, but never for a text of the wrong form.
        if (!hasForm)
            QCOMPARE(zoneids::ZoneNames::fromFolder(QStringLiteral("/nonexistent")).canonical(text), std::nullopt);
    }

    void readsTheDatabaseInTzdir_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("canonical"); // empty: none
        QTest::newRow("zone") << "Test/Zone"
                              << "Test/Zone";
        QTest::newRow("keyword in full") << "Test/Spelled"
                                         << "Test/Spelled";
        QTest::newRow("link") << "Test/Alias"
                              << "Test/Zone";
        QTest::newRow("link before a comment") << "Test/Commented"
                                               << "Test/Zone";
        // Three links to follow, Chain2 to Chain1 to Alias to the zone, one of them written with a
        // lower-case l.
        QTest::newRow("link to a link to a link") << "Test/Chain2"
                                                  << "Test/Zone";
        // LoopA and LoopB point at each other, so following links has to stop without a result.
        QTest::newRow("link loop") << "Test/LoopA"
                                   << "";
        QTest::newRow("link to nothing") << "Test/Dangling"
                                         << "";
        // The target does have a Z line, but ../Outside lacks the form of an identifier, so the
        // link leads to nothing.
        QTest::newRow("link to a path") << "Test/Sneaky"
                                        << "";
        // U occurs only as the name of a rule, in its own line and in that of Test/Zone, and
        // neither makes it a zone.
        QTest::newRow("rule name") << "U"
                                   << "";
        // Once a database has been read, Qt's list does not fill in the names it lacks.
        QTest::newRow("a zone only the system has") << "Europe/Oslo"
                                                    << "";
    }

    void readsTheDatabaseInTzdir()
    {
        QFETCH(QString, id);
        QFETCH(QString, canonical);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("tzdata.zi")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# version test\n"
                   "R U 1967 2006 - O lastSu 2 0 S\n"
                   "Z Test/Zone 1 U C%sT\n"
                   "1 - CET\n"
                   "Zone\tTest/Spelled 2 - X\n"
                   "L Test/Zone Test/Alias\n"
                   "L Test/Zone Test/Commented # a note\n"
                   "Link Test/Alias Test/Chain1\n"
                   "l Test/Chain1 Test/Chain2\n"
                   "L Test/LoopB Test/LoopA\n"
                   "L Test/LoopA Test/LoopB\n"
                   "L Test/Missing Test/Dangling\n"
                   "Z ../Outside 0 - X\n"
                   "L ../Outside Test/Sneaky\n");
        // Closing flushes the text, so the reading below sees the whole file.
        file.close();

        // Has to be a named variable, since a temporary would restore TZDIR at the end of its own
        // statement. Declared after dir, it is destroyed first, before the folder is removed.
        const TzdirScope tzdir(QFile::encodeName(dir.path()));
        // initTestCase has already asked for the folder under the earlier environment, so the
        // answer must not be one kept from that call.
        QCOMPARE(zoneids::databaseDirectory(), dir.path());
        const zoneids::ZoneNames names = zoneids::ZoneNames::fromFolder(zoneids::databaseDirectory());
        QVERIFY(names.hasDatabase());
        const auto expected = canonical.isEmpty() ? std::nullopt : std::optional<QByteArray>(canonical.toLatin1());
        QCOMPARE(names.canonical(id), expected);
    }

    void defaultFolderWithoutTzdir()
    {
        // Overrides the TZDIR the test run was started with, so the result does not depend on it.
        const TzdirScope tzdir("");
        QCOMPARE(zoneids::databaseDirectory(), QStringLiteral("/usr/share/zoneinfo"));
    }

    void fallsBackToQtsListWithoutTheDatabase_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("listed zone") << "Europe/Oslo" << true;
        // Comes back unchanged, whereas the database turns the same text into Etc/UTC.
        QTest::newRow("UTC") << "UTC" << true;
        // The database resolves this alias to America/Chicago; the fallback refuses it.
        QTest::newRow("alias") << "US/Central" << false;
        QTest::newRow("POSIX rule") << "ABC5" << false;
    }

    void fallsBackToQtsListWithoutTheDatabase()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        // An existing folder that holds no tzdata.zi; refusesOtherText uses a path meant not to
        // exist at all.
        const QTemporaryDir empty;
        const zoneids::ZoneNames names = zoneids::ZoneNames::fromFolder(empty.path());
        QVERIFY(!names.hasDatabase());
        QCOMPARE(names.canonical(id), accepted ? std::optional<QByteArray>(id.toLatin1()) : std::nullopt);
    }
};

QTEST_GUILESS_MAIN(ZoneIdentifiersTest)
#include "tst_zone_identifiers.moc"
