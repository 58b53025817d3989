// The desktop settings reader against a real session bus: a portal of the test's own serves
// the settings, the reader takes the first values and follows each change; without a portal
// or without a bus it knows nothing and reduces no motion.
#include "platform/desktop/DesktopSettingsReader.h"
#include "support/StandInPortal.h"

#include <QSignalSpy>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The names go in pairs of group and key: kAppearance with kColorScheme, kGnome with kAnimations,
// kKde with kFactor.
const QString kAppearance = portalkeys::appearance;
const QString kColorScheme = portalkeys::colorScheme;
const QString kGnome = portalkeys::gnome;
const QString kAnimations = portalkeys::animations;
const QString kKde = portalkeys::kde;
const QString kFactor = portalkeys::factor;
// Fixed once per run, so each portal and reader meet under the same name. The tests that begin
// without a portal rely on nobody holding it at that moment.
const QString kService = StandInPortal::uniqueService();

QString nameOf(std::optional<BrisvaneColorScheme> scheme)
{
    if (!scheme)
        return QStringLiteral("none");
    return *scheme == BrisvaneColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

} // namespace

// Each test builds its own portal and reader as locals, so no settings carry over. Replies and
// change signals reach the reader through the event loop, which the QTRY macros keep running while
// they wait; a plain check straight after a change could come too early.
class DesktopSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A skip in initTestCase skips the whole class, so a machine without a session bus reports
    // skipped tests and not failures.
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: run the tests under dbus-run-session");
    }

    // First, in a process where nothing has used a D-Bus variant yet: the subscription to
    // changes must not depend on that.
    void followsChanges()
    {
        StandInPortal portal(kService);
        QVERIFY(portal.isServing());
        // The starting values are set before the reader exists and pass false last; the later
        // calls, which the reader has to notice, leave that argument out.
        portal.set(kAppearance, kColorScheme, 2u, false);
        portal.set(kGnome, kAnimations, true, false);
        DesktopSettingsReader reader(QDBusConnection::sessionBus(), kService);
        QTRY_VERIFY(reader.isReady());
        QCOMPARE(nameOf(reader.colorScheme()), QStringLiteral("light"));
        // The spies are attached only once the reader is ready, so they count later changes and
        // not the arrival of the first values.
        QSignalSpy schemes(&reader, &DesktopSettingsReader::colorSchemeChanged);
        QSignalSpy motion(&reader, &DesktopSettingsReader::reduceMotionChanged);

        portal.set(kAppearance, kColorScheme, 1u);
        QTRY_COMPARE(nameOf(reader.colorScheme()), QStringLiteral("dark"));
        QCOMPARE(schemes.size(), 1);
        portal.set(kGnome, kAnimations, false);
        QTRY_VERIFY(reader.reduceMotion());
        QCOMPARE(motion.size(), 1);
        // Settings the reader does not follow, and a value it already has, change nothing.
        portal.set(kGnome, QStringLiteral("gtk-theme"), QStringLiteral("Adwaita-dark"));
        portal.set(kAppearance, kColorScheme, 1u);
        // The two calls before this one should have no effect, which leaves nothing to wait for.
        // This real change serves as the marker: D-Bus keeps the order of one sender's messages,
        // so once "none" shows, the earlier ones have been handled.
        portal.set(kAppearance, kColorScheme, 0u);
        QTRY_COMPARE(nameOf(reader.colorScheme()), QStringLiteral("none"));
        // Two signals in all, for 2 to 1 and for 1 to 0. The repeated 1 would have made it three.
        QCOMPARE(schemes.size(), 2);
        QCOMPARE(motion.size(), 1);
    }

    void firstValues_data()
    {
        QTest::addColumn<QVariantMap>("settings"); // "group key" to value
        QTest::addColumn<bool>("readOneMissing");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("GNOME, dark, animations off")
            << QVariantMap{{kAppearance + ' ' + kColorScheme, 1u}, {kGnome + ' ' + kAnimations, false}} << false << "dark"
            << true;
        // GNOME's entry is absent here, so the text "0" from KDE must reduce motion on its own.
        QTest::newRow("KDE, light, instant animations as text")
            << QVariantMap{{kAppearance + ' ' + kColorScheme, 2u}, {kKde + ' ' + kFactor, QStringLiteral("0")}} << false
            << "light" << true;
        // Same settings and same expected result as the first row; only the way the portal answers
        // differs.
        QTest::newRow("a version 1 portal: Read only, the value wrapped twice")
            << QVariantMap{{kAppearance + ' ' + kColorScheme, 1u}, {kGnome + ' ' + kAnimations, false}} << true << "dark" << true;
        QTest::newRow("no preference, animations on") << QVariantMap{{kAppearance + ' ' + kColorScheme, 0u},
                                                                     {kGnome + ' ' + kAnimations, true},
                                                                     {kKde + ' ' + kFactor, QStringLiteral("1")}}
                                                      << false << "none" << false;
        // Missing settings must not keep the reader waiting: it still has to become ready, with
        // its defaults.
        QTest::newRow("a portal with none of the settings") << QVariantMap{} << false << "none" << false;
    }
    void firstValues()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(bool, readOneMissing);
        QFETCH(QString, scheme);
        QFETCH(bool, reduceMotion);

        StandInPortal portal(kService);
        QVERIFY(portal.isServing());
        portal.setReadOneMissing(readOneMissing);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            // Undoes the joining in the table. The key must contain exactly one space, between
            // group and key, or the two parts come out wrong.
            const QStringList parts = it.key().split(' ');
            portal.set(parts[0], parts[1], it.value(), false);
        }
        DesktopSettingsReader reader(QDBusConnection::sessionBus(), kService);
        // No event loop has run since the constructor, so no reply can have arrived. This shows
        // that building the reader does not block on the portal.
        QVERIFY(!reader.isReady());
        QTRY_VERIFY(reader.isReady());
        QCOMPARE(nameOf(reader.colorScheme()), scheme);
        QCOMPARE(reader.reduceMotion(), reduceMotion);
    }

    // A portal that starts after the reader: its changes still arrive.
    void portalStartingLater()
    {
        DesktopSettingsReader reader(QDBusConnection::sessionBus(), kService);
        // Ready means that the first questions are settled, not that a portal answered.
        QTRY_VERIFY(reader.isReady());
        QVERIFY(!reader.colorScheme());
        StandInPortal portal(kService);
        QVERIFY(portal.isServing());
        // Set after the first read is over, so dark cannot have come from there.
        portal.set(kAppearance, kColorScheme, 1u);
        QTRY_COMPARE(nameOf(reader.colorScheme()), QStringLiteral("dark"));
    }

    void withoutPortalOrBus()
    {
        DesktopSettingsReader noPortal(QDBusConnection::sessionBus(), kService);
        QTRY_VERIFY(noPortal.isReady());
        QVERIFY(!noPortal.colorScheme());
        QVERIFY(!noPortal.reduceMotion());

        // As the application runs with no session bus (DBUS_SESSION_BUS_ADDRESS=disabled:).
        const QDBusConnection disabled = QDBusConnection::connectToBus(QStringLiteral("disabled:"), QStringLiteral("disabled"));
        QVERIFY(!disabled.isConnected());
        DesktopSettingsReader noBus(disabled, kService);
        // A plain check and not a QTRY: with no bus no reply will ever come, so the reader must be
        // ready as soon as it is constructed.
        QVERIFY(noBus.isReady());
        QVERIFY(!noBus.colorScheme());
        QVERIFY(!noBus.reduceMotion());
        // Named connections stay registered in QtDBus until they are removed by name.
        QDBusConnection::disconnectFromBus(QStringLiteral("disabled"));
    }
};

// A QCoreApplication is enough, since D-Bus needs an event loop but no display.
QTEST_GUILESS_MAIN(DesktopSettingsTest)
#include "tst_desktop_settings.moc"
