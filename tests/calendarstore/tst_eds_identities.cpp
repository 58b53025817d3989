/*
 * Checks which guest addresses an EDS-backed store recognises as the user's own. Mail identities
 * are registered once with the shared data server session, before any store is opened, and removed
 * at the end. Each check saves an event with one guest and looks at the isCurrentUser flag on the
 * event as read back. The first test covers fixed identities, through the store and through a
 * reader; the second adds and removes an identity while a store stays open.
 */
#include "StoreFixture.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::test;

// The user's addresses, for invitations, are the setting's and those of the desktop's mail
// identities (address and aliases of each enabled one).
class EdsIdentitiesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Source identifiers from initTestCase(), kept so that cleanupTestCase() can remove them.
    QString m_identity, m_disabled;

    // Whether the one guest of a saved event reads as the user.
    static bool guestIsUser(CalendarStore &store, const QString &address)
    {
        // The date matters: the other reads in this class search 6 May 2025, from midnight to
        // midnight UTC.
        StoreEvent e = timedEvent(store, QStringLiteral("Moot"), at(2025, 5, 6, 10));
        Participant guest;
        guest.url = QUrl(QStringLiteral("mailto:") + address);
        e.attendees = {guest};
        const auto saved = store.saveEvent(e, Span::thisEvent);
        if (!saved.ok())
            qFatal("event not saved");
        // Read back by identifier, so the flag comes from the store and not from the event built
        // above.
        return store.eventWithIdentifier(saved->eventIdentifier)->attendees.at(0).isCurrentUser;
    }

    static bool stillGuestIsUser(CalendarStore &store)
    {
        const auto found = store.events(at(2025, 5, 6), at(2025, 5, 7));
        // An empty result counts as false, which also keeps front() from being called on an empty
        // list.
        return !found.empty() && found.front().attendees.at(0).isCurrentUser;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(edsSession().error().isEmpty(), qPrintable(edsSession().error()));
        // The aliases are one comma-separated string, and an entry may carry a display name around
        // its address. makeStore() resets the session for every row, so the rows depend on these
        // identities outlasting reset().
        m_identity = edsSession().addMailIdentity(QStringLiteral("me@home.example"),
                                                  QStringLiteral("Me <me.work@example.org>, desk@example.org"));
        m_disabled = edsSession().addMailIdentity(QStringLiteral("old@example.org"), {}, false);
        QVERIFY2(!m_identity.isEmpty() && !m_disabled.isEmpty(), qPrintable(edsSession().error()));
    }
    void cleanupTestCase()
    {
        edsSession().removeSource(m_identity);
        edsSession().removeSource(m_disabled);
    }

    void identitiesAreTheUsersAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isUser");
        QTest::newRow("identity") << QStringLiteral("me@home.example") << true;
        QTest::newRow("alias with a name, other letter case") << QStringLiteral("Me.Work@Example.org") << true;
        QTest::newRow("second alias") << QStringLiteral("desk@example.org") << true;
        QTest::newRow("the setting's, beside them") << QStringLiteral("set@example.org") << true;
        QTest::newRow("disabled identity") << QStringLiteral("old@example.org") << false;
        QTest::newRow("someone else") << QStringLiteral("ann@example.org") << false;
    }
    void identitiesAreTheUsersAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, isUser);
        auto store = makeStore(QStringLiteral("eds"), m_dir);
        // Set on top of the identities, so the rows show that neither source of addresses replaces
        // the other.
        QVERIFY(store->setUserAddresses({QStringLiteral("set@example.org")}).ok());
        QCOMPARE(guestIsUser(*store, address), isUser);
        // Readers on their own threads answer alike.
        auto reader = store->openReader();
        const auto read = reader->run([](const CalendarStoreConnection &c) {
            std::vector<StoreEvent> out;
            c.enumerateEvents(at(2025, 5, 6), at(2025, 5, 7), std::nullopt, {}, [&](const StoreEvent &e) { out.push_back(e); });
            return out;
        });
        // result() blocks until the reader's job is done. Index 0 is the event just saved,
        // provided it is the only one that day.
        QCOMPARE(read.result().at(0).attendees.at(0).isCurrentUser, isUser);
    }

    // An identity made or removed while the store is open counts from then on.
    void identityChangesReachAnOpenStore()
    {
        auto store = makeStore(QStringLiteral("eds"), m_dir);
        QVERIFY(!guestIsUser(*store, QStringLiteral("late@example.org")));
        QSignalSpy changed(store.get(), &CalendarStore::changed);
        const QString late = edsSession().addMailIdentity(QStringLiteral("late@example.org"));
        QVERIFY(!late.isEmpty());
        // The change arrives asynchronously, so QTRY_VERIFY keeps the event loop running and asks
        // again until it holds or times out. The event is not saved again, so the flag has to
        // change for one already stored.
        QTRY_VERIFY(stillGuestIsUser(*store));
        QTRY_VERIFY(!changed.isEmpty());
        QVERIFY(edsSession().removeSource(late));
        QTRY_VERIFY(!stillGuestIsUser(*store));
    }
};

QTEST_GUILESS_MAIN(EdsIdentitiesTest)
#include "tst_eds_identities.moc"
