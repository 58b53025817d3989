// Titles, notes, locations and calendar names come from accounts and invitations: the main
// window shows them as the literal text, and never loads what markup in them points at.
#include "RootFixture.h"

#include "app/shell/BrisvaneApplication.h"
#include "support/LocalHttpServer.h"
#include "support/QuickItems.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Opens the main window on a store whose titles, notes, locations, calendar names and participant
// names all hold an image tag aimed at a local HTTP server, followed by bold markup. The test then
// steps through the month, sidebar, invitations, search, day and reminder views, calling
// checkPlain after each. That check gathers the Text items holding a less-than sign, requires
// plain text format of each, and expects the server to have had no request. Harness, engine and
// application are built in that order and released in reverse.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

const QString kBold = QStringLiteral("<b>Bold</b>");

// Every Text item under `at` (popups included) whose text holds markup.
void collectMarkupTexts(QQuickItem *at, QList<QQuickItem *> &found)
{
    if (!at)
        return;
    // QQuickText is matched by class name because its header is private to Qt. Labels without a
    // less-than sign are passed over, so they may use another text format.
    if (at->inherits("QQuickText") && at->property("text").toString().contains(QLatin1Char('<')))
        found.append(at);
    for (QQuickItem *child : at->childItems())
        collectMarkupTexts(child, found);
}

} // namespace

class MarkupTextTest : public QObject
{
    Q_OBJECT

    LocalHttpServer m_server;
    // Filled in by initTestCase, because the tag needs the server's address, known only once it
    // listens.
    QString m_markup;
    std::unique_ptr<RootHarness> m_h;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<BrisvaneApplication> m_app;
    QQuickWindow *m_window = nullptr;

    // Dereferences without a check, so the window must be open first.
    BrisvaneRootModel &root() const { return *m_app->rootOf(m_window); }

    void seed(MemoryStore &store)
    {
        store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        QVERIFY(store.setUserAddresses({QStringLiteral("me@example.org")}));
        store.putCalendar(calendarNamed(QStringLiteral("home"), m_markup));
        store.putCalendar(calendarNamed(QStringLiteral("list"), m_markup, EntityType::reminder));
        store.setDefaultCalendar(EntityType::event, QStringLiteral("home"));
        store.setDefaultCalendar(EntityType::reminder, QStringLiteral("list"));

        StoreEvent timed = eventAt(QStringLiteral("home"), m_markup, local(2025, 6, 10, 9), local(2025, 6, 10, 11));
        timed.location = m_markup;
        timed.notes = m_markup;
        QVERIFY(store.seedEvent(timed));
        QVERIFY(store.seedEvent(eventAt(QStringLiteral("home"), m_markup, local(2025, 6, 11), local(2025, 6, 14), true)));

        StoreEvent invite = eventAt(QStringLiteral("home"), m_markup, local(2025, 6, 12, 14), local(2025, 6, 12, 15));
        invite.location = m_markup;
        invite.organizer =
            Participant{m_markup, QUrl(QStringLiteral("mailto:ann@example.org")), ParticipantStatus::accepted, false};
        // The address is the one given to setUserAddresses and the status is pending, so the user
        // is an invitee who has not answered yet.
        invite.attendees = {
            Participant{m_markup, QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending, false}};
        QVERIFY(store.seedEvent(invite));

        StoreReminder reminder;
        reminder.calendarIdentifier = QStringLiteral("list");
        reminder.title = m_markup;
        reminder.notes = m_markup;
        reminder.dueDateComponents = DateComponents{
            .year = 2025, .month = 6, .day = 10, .hour = 12, .minute = 0, .second = std::nullopt, .timeZone = std::nullopt};
        store.seedReminder(reminder);
    }

    // After a frame: no Text shows markup as markup, and at least one shows the literal.
    void checkPlain(const char *where)
    {
        // A failed check returns from this function only; the test is marked failed, but the
        // caller goes on to the next view.
        waitForFrame(*m_window);
        QList<QQuickItem *> texts;
        collectMarkupTexts(m_window->contentItem(), texts);
        int literal = 0;
        for (QQuickItem *text : std::as_const(texts)) {
            const QString shown = text->property("text").toString();
            // Hidden items must pass too. Text left on its automatic format would detect the tags
            // and render them.
            QVERIFY2(text->property("textFormat").toInt() == Qt::PlainText,
                     qPrintable(QStringLiteral("%1: %2 in %3")
                                    .arg(QLatin1String(where), shown,
                                         QString::fromLatin1(text->parentItem()->metaObject()->className()))));
            if (text->isVisible() && shown.contains(kBold))
                ++literal;
        }
        // Without this, a view that showed none of the seeded strings would pass with an empty
        // list.
        QVERIFY2(literal > 0, where);
        // The count is not reset between views, so a request that arrives late still fails a later
        // check.
        QCOMPARE(m_server.requests().size(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_server.setHandler([](const LocalHttpServer::Request &) { return LocalHttpServer::Response::reply(404); });
        m_markup = QStringLiteral("<img src=\"%1/x.png\">").arg(m_server.baseUrl().toString()) + kBold;
    }

    void everyViewShowsTheLiteralText()
    {
        m_h = std::make_unique<RootHarness>();
        seed(m_h->store);
        m_engine = std::make_unique<QQmlEngine>();
        m_app = std::make_unique<BrisvaneApplication>(*m_engine, m_h->environment());
        m_window = m_app->openWindow();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY(root().model().idle());
        checkPlain("month");

        root().setShowingCalendars(true);
        checkPlain("sidebar");
        root().setShowingCalendars(false);

        root().setShowingInvitations(true);
        checkPlain("invitations");
        root().setShowingInvitations(false);

        root().showSearch();
        waitForFrame(*m_window);
        QObject *query = firstNamed(m_window->contentItem(), QStringLiteral("queryField"));
        QVERIFY(query);
        // The query matches the word inside the bold tags, so the seeded entries come up as
        // results.
        query->setProperty("text", QStringLiteral("Bold"));
        QTRY_VERIFY(root().model().idle());
        checkPlain("search");
        root().closeSearch();

        root().setSurface(DesktopSurface::day);
        QTRY_VERIFY(root().model().idle());
        checkPlain("day");

        root().chooseNewReminder();
        QTRY_VERIFY(root().model().idle());
        checkPlain("reminder");

        // The application was built on the engine and the harness's environment, so it goes first.
        // After an early return the member destructors follow the same order.
        m_app.reset();
        m_engine.reset();
        m_h.reset();
    }
};

QTEST_MAIN(MarkupTextTest)
#include "tst_markup_text.moc"
