/*
 * Tests how an editor offers, shows and checks time zones. Typed text narrows a list of
 * identifiers for the menu, effectiveTimeZone picks the zone that dates are shown in, and
 * PreparedEventEdit::prepare accepts or refuses the same name on saving. The tests tie these
 * together: what the menu offers must be known, and a name that falls back to the system zone must
 * be refused. The results rest on the process running in America/New_York.
 */
#include "editor/KnownTimeZone.h"
#include "editor/PreparedEventEdit.h"
#include "editor/TimeZoneControls.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::zonecontrols;

// Runs in America/New_York, so a refused zone shows as the system's.
class TimeZoneControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matching_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QStringList>("matches");
        const QStringList oslo{"Europe/Oslo"};
        QTest::newRow("lower case") << "oslo" << kMenuLimit << oslo;
        QTest::newRow("upper case") << "OSLO" << kMenuLimit << oslo;
        QTest::newRow("blanks around") << "  Europe/Oslo \n" << kMenuLimit << oslo;
        // Matches keep the order of the known list and are not sorted, so Oslo stays ahead of
        // Berlin.
        QTest::newRow("region, in list order") << "europe/" << kMenuLimit << QStringList{"Europe/Oslo", "Europe/Berlin"};
        // Blank text matches all four known names, and the limit of 3 drops America/New_York. The
        // cast is needed because QTest checks each value against the column type, and a plain 3 is
        // an int.
        QTest::newRow("blank: all, cut at the limit")
            << " " << qsizetype(3) << QStringList{"Europe/Oslo", "Asia/Kolkata", "Europe/Berlin"};
        QTest::newRow("nothing contains it") << "Atlantis" << kMenuLimit << QStringList{};
    }

    void matching()
    {
        QFETCH(QString, typed);
        QFETCH(qsizetype, limit);
        QFETCH(QStringList, matches);
        const QStringList known{"Europe/Oslo", "Asia/Kolkata", "Europe/Berlin", "America/New_York"};
        QCOMPARE(matchingIdentifiers(typed, known, limit), matches);
    }

    void menuOffersOnlyWhatSaves()
    {
        const QStringList menu = menuIdentifiers();
        QVERIFY(menu.contains("Europe/Oslo"));
        for (const QString &id : menu)
            QVERIFY2(isKnownTimeZone(id), qPrintable(id));

        const QStringList america = matchingIdentifiers(QStringLiteral("america"), menu);
        // The menu has at least kMenuLimit American zones, so this search also shows the cut at
        // the default limit.
        QCOMPARE(america.size(), kMenuLimit);
        for (const QString &id : america)
            QVERIFY(id.contains("America"));
        QCOMPARE(matchingIdentifiers(QString(), menu), menu.first(kMenuLimit));
        QCOMPARE(currentZoneItem(), "Current: America/New_York");
    }

    void keptLine()
    {
        EventAdvancedMetadata metadata;
        QCOMPARE(keptZoneLine(metadata), "Floating local time");
        metadata.timeZoneIdentifier = QStringLiteral("Europe/Oslo");
        QCOMPARE(keptZoneLine(metadata), "Europe/Oslo");
    }

    // The card's zone and the save agree on every name: what the card would not show its dates
    // in, the save refuses.
    void identifiers_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("zone");
        const QString system = QStringLiteral("America/New_York");
        QTest::newRow("zone") << "Europe/Oslo"
                              << "Europe/Oslo";
        // An alias is accepted but resolved, so the zone carries the name it points to.
        QTest::newRow("alias") << "Asia/Calcutta"
                               << "Asia/Kolkata";
        QTest::newRow("alias of UTC") << "UTC"
                                      << "Etc/UTC";
        QTest::newRow("Etc zone") << "Etc/GMT+5"
                                  << "Etc/GMT+5";
        // Blanks are not trimmed here, unlike in the menu search: an identifier must match
        // exactly, letter case included.
        QTest::newRow("blanks around") << " Europe/Oslo " << system;
        QTest::newRow("other letter case") << "europe/oslo" << system;
        // A rule describes offsets without naming a zone, so it is refused like an unknown name.
        QTest::newRow("POSIX rule") << "ABC5" << system;
        QTest::newRow("POSIX rule with DST") << "CET-1CEST,M3.5.0,M10.5.0/3" << system;
        QTest::newRow("path") << "../../../etc/passwd" << system;
        QTest::newRow("absolute file") << "/usr/share/zoneinfo/Europe/Oslo" << system;
        QTest::newRow("database file") << "tzdata.zi" << system;
        QTest::newRow("empty") << "" << system;
    }

    void identifiers()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, zone);
        // Expecting the system zone marks a row as refused. A row for America/New_York itself
        // would therefore be misread, as that name is valid.
        const bool named = zone != QStringLiteral("America/New_York");

        AdvancedEventEdit typed{.timeZoneChoice = TimeZoneChoice::specific, .timeZoneIdentifier = identifier};
        QCOMPARE(QString::fromLatin1(effectiveTimeZone(typed, EventAdvancedMetadata()).id()), zone);

        EventAdvancedMetadata stored;
        stored.timeZoneIdentifier = identifier;
        // A default edit keeps the stored zone, so the identifier now comes from the metadata and
        // must give the same result as when typed.
        const AdvancedEventEdit keep;
        QCOMPARE(QString::fromLatin1(effectiveTimeZone(keep, stored).id()), zone);

        // Floating overrides both the typed and the stored identifier, so even a valid name leaves
        // the system zone in use.
        AdvancedEventEdit floating = typed;
        floating.timeZoneChoice = TimeZoneChoice::floating;
        QCOMPARE(QString::fromLatin1(effectiveTimeZone(floating, stored).id()), "America/New_York");

        const Instant start = instantFromUnixSeconds(1'710'000'000);
        const auto prepared = PreparedEventEdit::prepare(start, start + Seconds(3600), false, QString(), typed, std::nullopt, 0);
        // Compares both outcomes at once: a known name must be prepared, and any other must fail.
        QCOMPARE(bool(prepared), named);
        // The error is read just for refused names, since a prepared edit holds a value instead.
        if (!named)
            QCOMPARE(prepared.error(), CalendarSaveError::invalidTimeZone);
    }
};

QTEST_MAIN(TimeZoneControlsTest)
#include "tst_time_zone_controls.moc"
