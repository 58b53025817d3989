// The main window's first frames: only the window's background until the lunation it opens
// on is laid out with the user's events; the first frame with anything more has the weekday
// headers and the events' chips, and the window's start-up work waits for that frame.
#include "RootFixture.h"

#include "app/shell/BrisvaneApplication.h"
#include "support/QuickItems.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <list>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// What a drawn frame held, read as it was swapped (the test's render loop runs on this thread).
struct Frame
{
    bool content = false;
    QStringList headers;
    QStringList chips;
    QSizeF grid;
    int accountsConfigured = 0;
};

QStringList visibleTexts(QQuickItem *from, const QString &name)
{
    QStringList texts;
    for (QObject *o : objectsNamed(from, name)) {
        auto *item = qobject_cast<QQuickItem *>(o);
        if (item && item->isVisible() && item->width() > 0 && item->height() > 0)
            texts << item->property("text").toString();
    }
    return texts;
}

// A store whose reminders are asked for and never given.
class StalledReminders final : public InMemoryCalendarStore
{
public:
    QFuture<std::vector<StoreReminder>> incompleteReminders(std::optional<Instant>, std::optional<Instant>,
                                                            const OptionalIds &) override
    {
        m_pending.emplace_back();
        m_pending.back().start();
        return m_pending.back().future();
    }

private:
    std::list<QPromise<std::vector<StoreReminder>>> m_pending;
};

} // namespace

class FirstFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstFrameShowsTheFinishedLunation()
    {
        RootHarness h;
        h.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        h.store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        h.store.putCalendar(calendarNamed(QStringLiteral("home"), QStringLiteral("Home")));
        const QString home = QStringLiteral("home");
        QVERIFY(h.store.seedEvent(eventAt(home, QStringLiteral("Dentist"), local(2025, 6, 10, 9), local(2025, 6, 10, 10))).ok());
        QVERIFY(h.store.seedEvent(eventAt(home, QStringLiteral("Choir"), local(2025, 6, 17, 19), local(2025, 6, 17, 21))).ok());

        QQmlEngine engine;
        BrisvaneApplication app(engine, h.environment());
        QQuickWindow *window = app.openWindow();
        QVERIFY(window);
        BrisvaneRootModel &root = *app.rootOf(window);
        QList<Frame> frames;
        // Frames come only from the event loop, which has not run since the window was made.
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [&] {
                Frame frame;
                auto *content = qobject_cast<QQuickItem *>(firstNamed(window->contentItem(), QStringLiteral("calendarRoot")));
                frame.content = content && content->isVisible();
                if (frame.content) {
                    frame.headers = visibleTexts(content, QStringLiteral("weekdayTitle"));
                    frame.chips = visibleTexts(content, QStringLiteral("chipTitle"));
                    if (auto *grid = qobject_cast<QQuickItem *>(firstNamed(content, QStringLiteral("monthGrid"))))
                        frame.grid = grid->size();
                }
                frame.accountsConfigured = h.account ? h.account->configured : 0;
                frames << frame;
            },
            Qt::DirectConnection);
        QSignalSpy shown(&root, &BrisvaneRootModel::contentShown);
        QVERIFY(shown.wait(5000));

        // Anything drawn before holds the background alone.
        const auto first = std::find_if(frames.cbegin(), frames.cend(), [](const Frame &f) { return f.content; });
        QVERIFY(first != frames.cend());
        QCOMPARE(first->headers.size(), 7);
        QVERIFY(!first->headers.contains(QString()));
        QVERIFY2(first->chips.contains(QStringLiteral("Dentist")), qPrintable(first->chips.join(u',')));
        QVERIFY(first->chips.contains(QStringLiteral("Choir")));
        QVERIFY(first->grid.width() > 1000 && first->grid.height() > 600);
        // The start-up work (here the account's) begins after that frame, not before it.
        QCOMPARE(first->accountsConfigured, 0);
        QTRY_COMPARE(h.account->configured, 1);
    }

    // A lunation that never completes (its reminders never come) still shows, a little later.
    void contentShowsAtTheLatestAfterItsDeadline()
    {
        RootHarness h;
        StalledReminders stalled;
        stalled.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        stalled.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        BrisvaneRootEnvironment environment = h.environment();
        environment.model.store = &stalled;
        QQmlEngine engine;
        BrisvaneApplication app(engine, environment);
        QQuickWindow *window = app.openWindow();
        QVERIFY(window);
        BrisvaneRootModel &root = *app.rootOf(window);
        QSignalSpy shown(&root, &BrisvaneRootModel::contentShown);
        QVERIFY(shown.wait(BrisvaneRootModel::kContentReadyAtLatestMs + 3000));
        QVERIFY(root.contentReady());
        QVERIFY(!root.model().startupLoaded());
    }
};

QTEST_MAIN(FirstFrameTest)
#include "tst_first_frame.moc"
