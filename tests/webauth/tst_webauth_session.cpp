// One sign-in attempt in the browser: what ends it, and what arrives too late or from the
// wrong place. The fake and the browser session share the rules; the browser one is also
// driven through its real hand-off socket.

#include "platform/webauth/BrowserWebAuthSession.h"
#include "platform/webauth/CallbackDelivery.h"
#include "platform/webauth/CallbackHandoff.h"
#include "platform/webauth/FakeWebAuthSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <memory>
#include <optional>

using namespace brisvane;

namespace {

const QString scheme = QStringLiteral("org.brisvane.calendar.macos");
const QUrl page(QStringLiteral("https://accounts.example/authorize?state=s1"));
const QUrl good(QStringLiteral("org.brisvane.calendar.macos:/oauth/callback?code=c1&state=s1"));

// Starts the attempt and keeps its outcome once it ends.
struct Started
{
    // Declared before running because the constructor's initializer already enters wait(), and a
    // task that is ready at once fills outcome right there. With the order swapped, outcome would
    // be initialised after that write and the result lost.
    std::optional<Result<QUrl, WebAuthError>> outcome;
    // The coroutine writes through this, so a Started has to stay in place and alive until its
    // attempt has ended.
    QCoro::Task<> running;

    Started(WebAuthSession &session, const QUrl &url = page)
        : running(wait(session.start(url, scheme)))
    {
    }
    // Takes the task by value so that the coroutine's own frame keeps it alive across the
    // co_await.
    QCoro::Task<> wait(QCoro::Task<Result<QUrl, WebAuthError>> task) { outcome.emplace(co_await task); }
    bool ended() const { return outcome.has_value(); }
    // False while outcome is still empty, as failedWith is, so QTRY_VERIFY can poll either one.
    // The whole URL is compared, so a callback with another code does not pass.
    bool gave(const QUrl &url) const { return outcome && outcome->ok() && outcome->value() == url; }
    bool failedWith(WebAuthError error) const { return outcome && !outcome->ok() && outcome->error() == error; }
};

} // namespace

class WebAuthSessionTest : public QObject
{
    Q_OBJECT

private slots:
    // deliverCallback answers whether a waiting attempt took the URL: false before the start, true
    // once, then false again. The second refusal comes before the caller has resumed, so the wait
    // counts as over from the delivery itself, not from the resumption.
    void callbackEndsTheWaitOnce()
    {
        FakeWebAuthSession session;
        QVERIFY(!session.deliverCallback(good)); // nothing waits yet
        Started attempt(session);
        QCOMPARE(session.openedPages(), QList<QUrl>{page});
        QVERIFY(session.pending());
        QVERIFY(session.deliverCallback(good));
        // Differs from good only in its code, c2 instead of c1, so the final check shows which of
        // the two was kept.
        const QUrl later(QStringLiteral("org.brisvane.calendar.macos:/oauth/callback?code=c2&state=s1"));
        QVERIFY(!session.deliverCallback(later));
        QVERIFY(!attempt.ended()); // the caller resumes on a later turn of the event loop
        QTRY_VERIFY(attempt.ended());
        QVERIFY(attempt.gave(good));
        QVERIFY(!session.pending());
    }

    void foreignCallbacksAreIgnored_data()
    {
        QTest::addColumn<QUrl>("callback");
        QTest::newRow("other scheme") << QUrl(QStringLiteral("https://accounts.example/oauth/callback?code=c1"));
        // The scheme is right here, so only the length can cause the refusal: 49 characters of
        // prefix and 16384 of code make 16433, just over the limit.
        QTest::newRow("longer than 16 KiB") << QUrl(QStringLiteral("org.brisvane.calendar.macos:/oauth/callback?code=") +
                                                    QString(16 * 1024, QLatin1Char('a')));
        QTest::newRow("empty") << QUrl();
    }

    // A refused callback must not use up the attempt: the session stays pending and the good
    // callback that follows still completes it.
    void foreignCallbacksAreIgnored()
    {
        QFETCH(QUrl, callback);
        FakeWebAuthSession session;
        Started attempt(session);
        QVERIFY(!session.deliverCallback(callback));
        QVERIFY(session.pending());
        QVERIFY(session.deliverCallback(good));
        QTRY_VERIFY(attempt.gave(good));
    }

    // A cancel with no attempt must leave nothing behind that would end the next one. With an
    // attempt waiting, pending() drops at once, a late callback is refused and the caller gets
    // cancelled as its result.
    void cancelEndsTheWaitSilently()
    {
        FakeWebAuthSession session;
        session.cancel(); // nothing waits: nothing happens
        Started attempt(session);
        session.cancel();
        QVERIFY(!session.pending());
        QVERIFY(!session.deliverCallback(good));
        QTRY_VERIFY(attempt.failedWith(WebAuthError::cancelled));

        // The same session can be started again after a cancel, and the new attempt is not touched
        // by the old outcome.
        Started next(session);
        QVERIFY(session.deliverCallback(good));
        QTRY_VERIFY(next.gave(good));
    }

    // Two ways to fail at the start: the browser does not open, or another attempt is already
    // waiting. The first must leave the session free for a new start, the second must leave the
    // earlier wait intact.
    void startFailsWithoutWaiting()
    {
        FakeWebAuthSession session;
        session.setBrowserOpens(false);
        Started closed(session);
        QTRY_VERIFY(closed.failedWith(WebAuthError::failed));
        QVERIFY(!session.pending());

        session.setBrowserOpens(true);
        Started first(session);
        Started second(session); // one at a time: the first keeps waiting
        QTRY_VERIFY(second.failedWith(WebAuthError::failed));
        QVERIFY(session.pending());
        QVERIFY(session.deliverCallback(good));
        QTRY_VERIFY(first.gave(good));
    }

    // The session is held by pointer so that it can go before the attempt does. The waiting
    // coroutine still has to be given a result, or its caller would hang for good.
    void destroyedSessionCancelsItsWait()
    {
        auto session = std::make_unique<FakeWebAuthSession>();
        Started attempt(*session);
        session.reset();
        QTRY_VERIFY(attempt.failedWith(WebAuthError::cancelled));
    }

    void browserSessionTakesTheCallbackFromTheSocket()
    {
        QTemporaryDir runtime; // this user's alone, as the hand-off asks
        QVERIFY(runtime.isValid());
        CallbackHandoff handoff(runtime.filePath(QStringLiteral("brisvane-callback")));
        QVERIFY(handoff.listen());
        QList<QUrl> opened;
        // Stands in for the system browser: it records the page and returns true to report that it
        // opened.
        BrowserWebAuthSession session(handoff, [&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        Started attempt(session);
        QCOMPARE(opened, QList<QUrl>{page});

        const QString name = handoff.serverName();
        std::optional<CallbackDelivery> delivered;
        // Plays the second program instance that the browser would launch with the callback. It
        // runs on its own thread so that this one stays free to turn the event loop inside
        // QTRY_VERIFY while the socket exchange goes on.
        std::unique_ptr<QThread> second(QThread::create([&] { delivered = deliverCallback(good, name); }));
        second->start();
        QTRY_VERIFY(attempt.gave(good));
        // The thread writes delivered without a lock, so it is read only after the thread has
        // finished.
        QTRY_VERIFY(second->isFinished());
        QCOMPARE(delivered, CallbackDelivery::delivered);
    }

    void noPageWithoutAPrivateWayBack()
    {
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        // QTemporaryDir makes a folder for its owner alone; adding read and search rights for
        // others is what makes this one unfit for the hand-off.
        QVERIFY(QFile::setPermissions(shared.path(), QFile::permissions(shared.path()) | QFile::ReadOther | QFile::ExeOther));
        // Registered before the hand-off and the session exist, since it only covers messages that
        // come later. The test also fails if no such warning appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Sign-in cannot return to Brisvane: ")));
        CallbackHandoff handoff(shared.filePath(QStringLiteral("brisvane-callback")));
        QList<QUrl> opened;
        BrowserWebAuthSession session(handoff, [&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        // With no way back the attempt has to fail before the browser is asked, so opened stays
        // empty.
        Started attempt(session);
        QTRY_VERIFY(attempt.failedWith(WebAuthError::failed));
        QCOMPARE(opened, QList<QUrl>());
    }

    void browserThatCannotOpenFails()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        CallbackHandoff handoff(runtime.filePath(QStringLiteral("unused")));
        bool asked = false;
        BrowserWebAuthSession session(handoff, [&](const QUrl &) {
            asked = true;
            return false;
        });
        Started attempt(session);
        QTRY_VERIFY(attempt.failedWith(WebAuthError::failed));
        QVERIFY(asked);
        // Raises the hand-off's signal directly, as if a callback came in after the failure. With
        // no attempt waiting it must change nothing.
        emit handoff.callbackReceived(good);
        QVERIFY(attempt.failedWith(WebAuthError::failed));
    }
};

QTEST_GUILESS_MAIN(WebAuthSessionTest)
#include "tst_webauth_session.moc"
