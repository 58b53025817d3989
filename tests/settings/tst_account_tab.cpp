// The Account tab offscreen over an account store on the fake account service: signing in
// through the browser, the signed-in rows and the feeds, copying a feed, errors recorded
// while signed in, and signing out.

#include "IdentityFixture.h"
#include "support/ViewHarness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSize>
#include <QTest>
#include <QUrl>

using namespace brisvane;
using namespace brisvane::testing;

class TstAccountTab : public QObject
{
    Q_OBJECT

    QQuickItem *load(ViewHarness &view, CalendarIdentityStore &store)
    {
        return view.load(QStringLiteral("AccountPage.qml"), {{QStringLiteral("store"), QVariant::fromValue<QObject *>(&store)}},
                         QSize(680, 1000));
    }

    static QString buttonOf(ViewHarness &view, const QString &row)
    {
        return view.text(QStringLiteral("copyButton"), view.find(QStringLiteral("feedRow.") + row));
    }

private Q_SLOTS:
    void signsInShowsTheAccountAndItsFeedsAndSignsOut()
    {
        IdentityFixture f;
        CalendarIdentityStore &store = f.make(false);
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view, store));

        QVERIFY(view.shows("calendar-account-signin"));
        // The sign-in artwork takes the whole width of its section.
        QQuickItem *signIn = view.item("calendar-account-signin");
        QVERIFY(signIn->width() > 280);
        QCOMPARE(signIn->width(), signIn->parentItem()->width());
        QVERIFY(!view.shows("signInProgress"));
        QVERIFY(!view.shows("accountError"));
        QVERIFY(!view.shows("calendar-account-user"));
        QVERIFY(!view.shows("feedsSection"));

        view.click(view.item("calendar-account-signin"));
        QTRY_VERIFY(store.busy());
        QVERIFY(view.shows("signInProgress"));
        QVERIFY(f.answerBrowser());
        QTRY_VERIFY(store.signedIn());
        view.settle();
        QVERIFY(!view.shows("calendar-account-signin"));
        QVERIFY(!view.shows("signInProgress"));
        QCOMPARE(view.text("calendar-account-user"), QStringLiteral("ada@example.org"));
        QCOMPARE(view.text("signedInVia"), QStringLiteral("Signed in via"));
        QVERIFY(view.shows("manageAccountLink"));
        QCOMPARE(view.text("calendar-account-signout"), QStringLiteral("Sign out"));

        // Signing in on the tab synchronises, which brings the feeds and the sync time.
        QTRY_VERIFY(view.shows("feedsSection"));
        QTRY_VERIFY(view.shows("lastSynced"));
        QVERIFY(view.text("lastSynced").startsWith(QStringLiteral("Last synced ")));
        QCOMPARE(view.text("feedTitle", view.find("feedRow.events")), QStringLiteral("Brisvane Events"));
        QCOMPARE(view.text("feedTitle", view.find("feedRow.weather")), QStringLiteral("MET Norway Weather"));
        QCOMPARE(view.text("feedTitle", view.find("feedRow.combined")), QStringLiteral("Events + Weather"));
        QCOMPARE(view.text("feedAddress", view.find("feedRow.events")), store.eventsFeedURL());
        QVERIFY(store.eventsFeedURL().endsWith(QStringLiteral("/events.ics")));

        QSignalSpy opened(view.root(), SIGNAL(linkActivated(QUrl)));
        view.click(view.item("manageAccountLink"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toUrl().path(), QStringLiteral("/accounts/profile/"));

        // One row reads "Copied": the one copied last, whose whole address is on the clipboard.
        QCOMPARE(buttonOf(view, "events"), QStringLiteral("Copy"));
        view.click(view.item("copyButton", view.find("feedRow.events")));
        QCOMPARE(buttonOf(view, "events"), QStringLiteral("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), store.eventsFeedURL());
        view.click(view.item("copyButton", view.find("feedRow.combined")));
        QCOMPARE(buttonOf(view, "events"), QStringLiteral("Copy"));
        QCOMPARE(buttonOf(view, "combined"), QStringLiteral("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), store.combinedFeedURL());
        QVERIFY(!view.root()->property("copiedFeedKey").toString().isEmpty());

        // Signing out drops the account's rows, its feeds and the copy.
        view.click(view.item("calendar-account-signout"));
        QTRY_VERIFY(!store.signedIn());
        QTRY_VERIFY(!store.busy());
        view.settle();
        QVERIFY(view.shows("calendar-account-signin"));
        QVERIFY(!view.shows("calendar-account-user"));
        QVERIFY(!view.shows("calendar-account-signout"));
        QVERIFY(!view.shows("feedsSection"));
        QCOMPARE(view.root()->property("copiedFeedKey").toString(), QString());
    }

    void aNewFeedsDocumentClearsTheCopyAndASignedInErrorShows()
    {
        IdentityFixture f;
        CalendarIdentityStore &store = f.make(true);
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view, store));
        // Coming on screen signed in synchronises.
        QTRY_VERIFY(view.shows("feedsSection"));
        QTRY_VERIFY(!store.syncing());
        view.click(view.item("copyButton", view.find("feedRow.weather")));
        QCOMPARE(buttonOf(view, "weather"), QStringLiteral("Copied"));

        // Stated links are offered only over https; one under /cal/u/ moves to the product's site.
        const QString site = QStringLiteral("https://old.example");
        f.fake.setFeeds(QJsonObject{
            {QStringLiteral("schema"), QStringLiteral("quorlen.brisvane-feeds.v1")},
            {QStringLiteral("feeds"),
             QJsonObject{{QStringLiteral("weather_url"), site + QStringLiteral("/cal/u/ft-9Zx1/weather.ics")}}},
        });
        bool done = false;
        // The store and the flag are parameters: a capturing lambda is gone before the task ends.
        auto sync = [](CalendarIdentityStore &store, bool &done) -> QCoro::Task<> {
            co_await store.synchronize();
            done = true;
        }(store, done);
        QTRY_VERIFY(done);
        view.settle();
        QVERIFY(store.weatherFeedURL().contains(QStringLiteral("ft-9Zx1")));
        QTRY_VERIFY(!view.find("feedRow.events"));
        QCOMPARE(buttonOf(view, "weather"), QStringLiteral("Copy"));
        QCOMPARE(view.root()->property("copiedFeedKey").toString(), QString());

        // A synchronisation that fails while signed in says so under the signed-in rows.
        f.fake.script(f.fake.service().settingsURL.path().toUtf8(), {FakeAccountService::status(500)});
        done = false;
        // The store and the flag are parameters: a capturing lambda is gone before the task ends.
        auto failing = [](CalendarIdentityStore &store, bool &done) -> QCoro::Task<> {
            co_await store.synchronize();
            done = true;
        }(store, done);
        QTRY_VERIFY(done);
        QVERIFY(store.signedIn());
        QTRY_VERIFY(!store.errorText().isEmpty());
        view.settle();
        QVERIFY(view.shows("accountError"));
        QCOMPARE(view.text("accountError"), store.errorText());
        QVERIFY(view.shows("calendar-account-user"));
    }
};

QTEST_MAIN(TstAccountTab)
#include "tst_account_tab.moc"
