// The AI access section offscreen over an account store on the fake account service: signed
// out, the load button, the key's status, the switch and a failed request.

#include "IdentityFixture.h"
#include "support/ViewHarness.h"

#include <QJsonObject>
#include <QSize>
#include <QTest>
#include <QUrl>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Builds the service's answer about AI access. The three flags are independent, so a test can
// state combinations such as enabled without a configured key.
QJsonObject aiDocument(bool configured, bool keyValid, bool enabled, const QUrl &manage)
{
    return QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.project-ai.v1")},
                       {QStringLiteral("project"), QStringLiteral("calendar")},
                       {QStringLiteral("configured"), configured},
                       {QStringLiteral("key_valid"), keyValid},
                       {QStringLiteral("enabled"), enabled},
                       {QStringLiteral("model"), QStringLiteral("deepseek/deepseek-v4-flash-0731")},
                       {QStringLiteral("manage_url"), manage.toString()}};
}

// The fake's delays and scripted answers are registered by path. Taking the path from the fake's
// own service description keeps it equal to the address the store requests.
QByteArray aiPath(IdentityFixture &f) { return f.fake.service().aiURL.path().toUtf8(); }

} // namespace

// Each test makes its own fixture, so an answer scripted in one cannot reach another. The fixture
// is declared before the view, which means the view is torn down first, while the store it shows
// still exists.
class TstAIAccessSection : public QObject
{
    Q_OBJECT

    QQuickItem *load(ViewHarness &view, CalendarIdentityStore &store)
    {
        // The page receives the store as a plain QObject pointer; the fixture keeps ownership.
        return view.load(QStringLiteral("AIAccessSection.qml"),
                         {{QStringLiteral("store"), QVariant::fromValue<QObject *>(&store)}}, QSize(560, 480));
    }

private Q_SLOTS:
    void signedOutOnlyTheCaption()
    {
        IdentityFixture f;
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view, f.make(false)));
        QVERIFY(view.shows("aiSignInCaption"));
        QCOMPARE(view.text("aiSignInCaption"),
                 QStringLiteral("Sign in to use your shared Quorlen OpenRouter key with Brisvane."));
        // The loop shares one check, so the item's name is passed as the message to tell which one
        // was showing.
        for (const char *name : {"aiLoadButton", "aiKeyStatus", "aiSwitch", "aiSwitchCaption", "aiProgress", "aiError"})
            QVERIFY2(!view.shows(name), name);
    }

    void loadedItShowsTheKeyAndTheSwitchFollowsTheStore()
    {
        IdentityFixture f;
        CalendarIdentityStore &store = f.make(true);
        // Holds the answer back so that the busy state lasts long enough to be observed. Without
        // it the progress and disabled-button checks could come too late.
        f.fake.delay(aiPath(f), 150);
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view, store));
        QVERIFY(view.shows("aiLoadButton"));
        QCOMPARE(view.text("aiLoadButton"), QStringLiteral("Load OpenRouter settings"));
        QVERIFY(!view.shows("aiSwitch"));

        view.click(view.item("aiLoadButton"));
        // Waits for the request to start; the two checks after it describe the section while the
        // answer is outstanding.
        QTRY_VERIFY(store.aiBusy());
        QVERIFY(view.shows("aiProgress"));
        QVERIFY(!view.enabled("aiLoadButton"));
        QTRY_VERIFY(view.shows("aiSwitch"));
        QVERIFY(!view.shows("aiLoadButton"));
        QVERIFY(!view.shows("aiProgress"));
        // Nothing was scripted, so this is the fake's own starting state: no shared key and the
        // switch off. The switch is offered all the same.
        QCOMPARE(view.text("aiKeyStatus"), QStringLiteral("No shared key connected in Quorlen"));
        QCOMPARE(view.text("aiSwitch"), QStringLiteral("Calendar AI"));
        QCOMPARE(view.text("aiSwitchCaption"),
                 QStringLiteral("This switch only changes Brisvane. Manage shared keys in your Quorlen account."));
        QVERIFY(!view.find("aiSwitch")->property("checked").toBool());

        // The switch asks the store and shows what it accepted.
        view.click(view.item("aiSwitch"));
        // Read directly after the click: the switch must not flip by itself, and it stays locked
        // while the request runs.
        QVERIFY(!view.find("aiSwitch")->property("checked").toBool());
        QVERIFY(!view.enabled("aiSwitch"));
        QTRY_VERIFY(store.aiEnabled());
        // The switch follows only once the store has taken the new value. The next line asks the
        // fake service, proving that the change was sent and not merely kept locally.
        QTRY_VERIFY(view.find("aiSwitch")->property("checked").toBool());
        QVERIFY(f.fake.aiEnabled());
        QVERIFY(view.enabled("aiSwitch"));
    }

    // Two flags give three statuses: no key, a valid key, and a key that is configured but not
    // valid. The enabled column deliberately runs against them: it is true with no key and false
    // with a valid one, so the switch can only pass by reading enabled itself.
    void theKeyStatusFollowsTheDocument_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("keyValid");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << false << false << true << "No shared key connected in Quorlen";
        QTest::newRow("connected") << true << true << false << "Shared key connected";
        QTest::newRow("needs attention") << true << false << true << "Shared key needs attention in Quorlen";
    }
    void theKeyStatusFollowsTheDocument()
    {
        QFETCH(bool, configured);
        QFETCH(bool, keyValid);
        QFETCH(bool, enabled);
        IdentityFixture f;
        CalendarIdentityStore &store = f.make(true);
        // Scripted before the click, so the load receives this document in place of the fake's own
        // state.
        f.fake.script(aiPath(f),
                      {FakeAccountService::json(200, aiDocument(configured, keyValid, enabled, f.fake.service().manageURL))});
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view, store));
        view.click(view.item("aiLoadButton"));
        // If the status never appears, the store's error text is printed as the reason.
        QTRY_VERIFY2(view.shows("aiKeyStatus"), qPrintable(store.aiAccessErrorText()));
        // QTEST compares with the current row's "status" column, which is why that column has no
        // QFETCH.
        QTEST(view.text("aiKeyStatus"), "status");
        QCOMPARE(view.find("aiSwitch")->property("checked").toBool(), enabled);
    }

    void aFailedLoadShowsItsErrorUnderTheButton()
    {
        IdentityFixture f;
        CalendarIdentityStore &store = f.make(true);
        // Status 409 is a conflict, which the section words as settings changing elsewhere.
        f.fake.script(aiPath(f), {FakeAccountService::status(409)});
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view, store));
        view.click(view.item("aiLoadButton"));
        QTRY_VERIFY(view.shows("aiError"));
        QCOMPARE(view.text("aiError"), QStringLiteral("Account settings are changing elsewhere. Synchronization will retry."));
        // After a failure the section returns to its unloaded state, with the button usable for
        // another try.
        QVERIFY(view.shows("aiLoadButton"));
        QVERIFY(view.enabled("aiLoadButton"));
        QVERIFY(!view.shows("aiProgress"));
    }
};

QTEST_MAIN(TstAIAccessSection)
#include "tst_ai_access_section.moc"
