#pragma once

// A real main window of the application offscreen, over the root harness, with its parts
// found by object name and clicked where they are drawn.

#include "RootFixture.h"

#include "app/shell/BrisvaneApplication.h"
#include "support/QuickItems.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace brisvane::testing {

class WindowHarness
{
public:
    WindowHarness()
    {
        h.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        h.store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        h.store.putCalendar(calendarNamed(QStringLiteral("home"), QStringLiteral("Home")));
        h.store.setDefaultCalendar(EntityType::event, QStringLiteral("home"));
        // One invitation waiting for an answer, so the inbox has a row.
        h.store.setUserAddresses({QStringLiteral("me@example.org")});
        StoreEvent board =
            eventAt(QStringLiteral("home"), QStringLiteral("Board"), local(2025, 6, 18, 14), local(2025, 6, 18, 15));
        board.attendees = {
            Participant{std::nullopt, QUrl(QStringLiteral("mailto:ann@example.org")), ParticipantStatus::accepted, false},
            Participant{std::nullopt, QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending, false}};
        h.store.seedEvent(board);
    }
    ~WindowHarness()
    {
        // The windows go before the engine, the engine before the models.
        m_app.reset();
        m_engine.reset();
    }

    RootHarness h;

    // Opens the window, active and with its start-up work done.
    bool open()
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_app = std::make_unique<BrisvaneApplication>(*m_engine, h.environment());
        m_window = m_app->openWindow();
        if (!m_window || !QTest::qWaitForWindowExposed(m_window))
            return false;
        m_window->requestActivate();
        if (!QTest::qWaitForWindowActive(m_window))
            return false;
        if (!QTest::qWaitFor([this] { return root().scenePhase() == ScenePhase::active && root().model().idle(); }))
            return false;
        settle();
        return true;
    }

    QQuickWindow &window() const { return *m_window; }
    BrisvaneRootModel &root() const { return *m_app->rootOf(m_window); }

    QObject *find(const QString &name) const { return firstNamed(m_window->contentItem(), name); }
    QQuickItem *item(const QString &name) const { return qobject_cast<QQuickItem *>(find(name)); }
    // Present and drawn: visible up to the window.
    bool shows(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i && i->isVisible() && i->window();
    }
    // An item's rectangle in the window.
    QRectF sceneRect(const QQuickItem *target) const
    {
        return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    }

    void settle() { waitForFrame(*m_window); }
    void click(QPoint at) { QTest::mouseClick(m_window, Qt::LeftButton, {}, at); }
    // A click in the middle of the named item, where it is drawn now.
    bool click(const QString &name)
    {
        settle();
        QQuickItem *target = item(name);
        if (!target)
            return false;
        click(sceneRect(target).center().toPoint());
        return true;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(m_window, Qt::Key(key), modifiers); }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<BrisvaneApplication> m_app;
    QQuickWindow *m_window = nullptr;
};

} // namespace brisvane::testing
