// The application's choice of calendar store, against Evolution Data Server on a bus of the
// test's own: the variable or the remembered answer opens the desktop's calendars; on a first
// start the first window asks, and the answer is remembered and followed at once.

// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "RootFixture.h"

#include "app/shell/BrisvaneApplication.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/calendarstore/eds/EdsCalendarStore.h"
#include "support/EdsTestSession.h"
#include "support/QuickItems.h"
#include "support/TabWalk.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace brisvane;
using namespace brisvane::test;
using namespace brisvane::testing;

namespace {

// A calendar of the desktop's that another program filled.
bool addDesktopEvent(EdsTestSession &eds, const char *title)
{
    const QString uid = eds.addLocalCalendar(QStringLiteral("Harbour"));
    if (uid.isEmpty())
        return false;
    ECalClient *client = eds.connect(uid);
    if (!client)
        return false;
    const QByteArray vevent = QByteArrayLiteral("BEGIN:VEVENT\r\nUID:harbour-1\r\nDTSTAMP:20250101T000000Z\r\n"
                                                "DTSTART:20250618T170000Z\r\nDTEND:20250618T180000Z\r\nSUMMARY:") +
        title + "\r\nEND:VEVENT\r\n";
    ICalComponent *component = i_cal_component_new_from_string(vevent.constData());
    const bool ok = e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, nullptr);
    g_object_unref(component);
    g_object_unref(client);
    return ok;
}

QStringList titlesIn(CalendarStore &store)
{
    store.requestFullAccess(EntityType::event).waitForFinished();
    QStringList titles;
    for (const StoreEvent &e : store.events(utc::instant(2025, 6, 1), utc::instant(2025, 7, 1)))
        titles << e.title.value_or(QString());
    return titles;
}

} // namespace

class TstStoreChoiceEds : public QObject
{
    Q_OBJECT

    // Before anything reaches the session bus: GLib and Qt keep the first one they find.
    std::unique_ptr<EdsTestSession> m_eds;
    std::unique_ptr<RootHarness> m_h;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<BrisvaneApplication> m_app;

    QString remembered() const
    {
        return m_h->defaults().string(QLatin1String(calendarStoreRules::kChoiceKey)).value_or(QString());
    }

    // The application as it starts: the store is its own to choose.
    BrisvaneApplication &start()
    {
        m_engine = std::make_unique<QQmlEngine>();
        BrisvaneRootEnvironment env = m_h->environment();
        env.model.store = nullptr;
        m_app = std::make_unique<BrisvaneApplication>(*m_engine, env);
        return *m_app;
    }

    // An item, or the dialog that holds some, on screen.
    static QObject *shown(QQuickWindow *window, const QString &name)
    {
        QObject *found = firstNamed(window->contentItem(), name);
        return found && found->property("visible").toBool() ? found : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_eds = std::make_unique<EdsTestSession>();
        QVERIFY2(m_eds->error().isEmpty(), qPrintable(m_eds->error()));
        QVERIFY(m_eds->reset());
        QVERIFY(addDesktopEvent(*m_eds, "Lantern walk"));
    }
    void init() { m_h = std::make_unique<RootHarness>(); }
    void cleanup()
    {
        m_app.reset();
        m_engine.reset();
        m_h.reset();
        qunsetenv(calendarStoreRules::kForceVariable);
    }
    void cleanupTestCase() { m_eds.reset(); }

    void desktopCalendarsWhenForcedOrRemembered_data()
    {
        QTest::addColumn<QByteArray>("forced");
        QTest::addColumn<QString>("answer");
        QTest::newRow("variable") << QByteArrayLiteral("desktop") << QStringLiteral("local");
        QTest::newRow("remembered") << QByteArray() << QStringLiteral("desktop");
    }
    void desktopCalendarsWhenForcedOrRemembered()
    {
        QFETCH(QByteArray, forced);
        QFETCH(QString, answer);
        if (!forced.isEmpty())
            qputenv(calendarStoreRules::kForceVariable, forced);
        m_h->defaults().setString(QLatin1String(calendarStoreRules::kChoiceKey), answer);
        BrisvaneApplication &app = start();
        QVERIFY(dynamic_cast<EdsCalendarStore *>(app.store()));
        QVERIFY2(app.storeError().isEmpty(), qPrintable(app.storeError()));
        QVERIFY(titlesIn(*app.store()).contains(QStringLiteral("Lantern walk")));
        QVERIFY(app.storeChoice());
        QCOMPARE(app.storeChoice()->forced(), !forced.isEmpty());
        QVERIFY(!app.storeChoice()->asking());
        QVERIFY(app.storeChoice()->rowShown());
        // What the user once said stays as it was.
        QCOMPARE(remembered(), answer);
    }

    // A first start on this desktop: the first window asks; the answer is remembered and the
    // windows come back on the store chosen.
    void firstStartAsks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop") << QStringLiteral("useDesktopCalendars") << QStringLiteral("desktop") << true;
        QTest::newRow("own") << QStringLiteral("keepOwnCalendars") << QStringLiteral("local") << false;
    }
    void firstStartAsks()
    {
        QFETCH(QString, button);
        QFETCH(QString, stored);
        QFETCH(bool, desktop);
        BrisvaneApplication &app = start();
        QVERIFY(dynamic_cast<SqliteCalendarStore *>(app.store()));
        QVERIFY(app.storeChoice()->asking());
        QQuickWindow *first = app.openWindow();
        QVERIFY(first && QTest::qWaitForWindowExposed(first));
        const QPointer<QQuickWindow> asked = first;
        QTRY_VERIFY(shown(first, QStringLiteral("storeChoiceQuestion")));
        QTRY_VERIFY(shown(first, button));
        waitForFrame(*first);
        auto *target = qobject_cast<QQuickItem *>(shown(first, button));
        QVERIFY(target);
        QTest::mouseClick(first, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());

        QTRY_COMPARE(remembered(), stored);
        QVERIFY(!app.storeChoice()->asking());
        if (desktop) {
            QTRY_VERIFY(dynamic_cast<EdsCalendarStore *>(app.store()));
            QTRY_COMPARE(app.windows().size(), qsizetype(1));
            QVERIFY(!asked); // closed for the new one
            QVERIFY(titlesIn(*app.store()).contains(QStringLiteral("Lantern walk")));
            // And back, as the Calendar tab changes it.
            QPointer<QQuickWindow> second = app.windows().first();
            app.storeChoice()->choose(QStringLiteral("local"));
            QTRY_VERIFY(dynamic_cast<SqliteCalendarStore *>(app.store()));
            QTRY_COMPARE(app.windows().size(), qsizetype(1));
            QVERIFY(!second);
            QCOMPARE(remembered(), QStringLiteral("local"));
        } else {
            QTRY_VERIFY(!shown(first, QStringLiteral("storeChoiceQuestion")));
            QVERIFY(dynamic_cast<SqliteCalendarStore *>(app.store()));
            QCOMPARE(app.windows(), QList<QQuickWindow *>{first});
        }
    }

    // The question starts on keeping Brisvane's own calendars, ringed, and Tab walks its two
    // choices: a Return at once changes nothing.
    void theQuestionStartsOnKeepingItsOwn()
    {
        BrisvaneApplication &app = start();
        QQuickWindow *first = app.openWindow();
        QVERIFY(first && QTest::qWaitForWindowExposed(first));
        first->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(first));
        QTRY_VERIFY(shown(first, QStringLiteral("keepOwnCalendars")));
        QTRY_COMPARE(startFault(*first, QStringLiteral("keepOwnCalendars")), QString());
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(focusedControl(*first)->objectName(), QStringLiteral("useDesktopCalendars"));
        QCOMPARE(focusRingFault(*first), QString());
        QTest::keyClick(first, Qt::Key_Backtab);
        QTest::keyClick(first, Qt::Key_Return);
        QTRY_COMPARE(remembered(), QStringLiteral("local"));
        QVERIFY(dynamic_cast<SqliteCalendarStore *>(app.store()));
        QCOMPARE(app.windows(), QList<QQuickWindow *>{first});
    }

    // Closed unanswered: nothing is remembered, so the next start asks again.
    void closingTheQuestionAsksAgain()
    {
        BrisvaneApplication &app = start();
        QQuickWindow *first = app.openWindow();
        QVERIFY(first && QTest::qWaitForWindowExposed(first));
        QTRY_VERIFY(shown(first, QStringLiteral("keepOwnCalendars")));
        first->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(first));
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!app.storeChoice()->asking());
        QVERIFY(!m_h->defaults().contains(QLatin1String(calendarStoreRules::kChoiceKey)));
        m_app.reset();
        QVERIFY(start().storeChoice()->asking());
    }
};

QTEST_MAIN(TstStoreChoiceEds)
#include "tst_store_choice_eds.moc"
