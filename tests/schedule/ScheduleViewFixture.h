#pragma once

// The day surface loaded offscreen over a calendar model on the in-memory store, with
// helpers for synthetic mouse and wheel input.

#include "calendars/ModelCoreFixture.h"

#include "schedule/views/ScheduleSurface.h"
#include "support/ModelTesters.h"
#include "support/QuickItems.h"
#include "support/ViewHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>

namespace brisvane::testing {

class ScheduleViewHarness
{
public:
    // As the app does, the engine imports the module from the resources, so the view finds
    // the module's types of other folders, and Return presses the focused button.
    ScheduleViewHarness()
    {
        failOnQmlWarnings();
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        buttonPressKeys::install();
    }
    ~ScheduleViewHarness() { m_root.reset(); }

    // `prepare` sees the surface before the window first draws it.
    QQuickItem *load(QObject *model, QSize size = QSize(946, 900), const std::function<void(ScheduleSurface *)> &prepare = {})
    {
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/schedule/views/ScheduleView.qml")));
        if (component.isError()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)}}));
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        m_root.reset(qobject_cast<QQuickItem *>(object.release()));
        if (prepare)
            prepare(surface());
        m_root->setParentItem(m_window.contentItem());
        m_root->setSize(size);
        m_window.resize(size);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            return nullptr;
        m_window.requestActivate();
        if (!QTest::qWaitForWindowActive(&m_window))
            return nullptr;
        for (ScheduleColumnModel *column : surface()->columns())
            if (column)
                testModelsOf(column);
        surface()->rebuildNow();
        settle();
        return m_root.get();
    }

    QQuickWindow &window() { return m_window; }
    QQuickItem *root() const { return m_root.get(); }
    ScheduleSurface *surface() const { return qvariant_cast<ScheduleSurface *>(m_root->property("surface")); }

    QQuickItem *item(const QString &name) { return qobject_cast<QQuickItem *>(firstNamed(m_window.contentItem(), name)); }
    QList<QQuickItem *> items(const QString &name)
    {
        QList<QQuickItem *> found;
        for (QObject *o : objectsNamed(m_window.contentItem(), name))
            if (auto *i = qobject_cast<QQuickItem *>(o))
                found.append(i);
        return found;
    }
    // Drawn and inside the window.
    bool shows(QQuickItem *i)
    {
        if (!i || !i->isVisible())
            return false;
        const QRectF r = i->mapRectToScene(i->boundingRect());
        return r.intersects(QRectF(QPointF(0, 0), m_window.size()));
    }

    void settle() { waitForFrame(m_window); }

    QPoint at(QQuickItem *i, QPointF local) const { return i->mapToScene(local).toPoint(); }

    void press(QPoint p) { QTest::mousePress(&m_window, Qt::LeftButton, {}, p); }
    void release(QPoint p) { QTest::mouseRelease(&m_window, Qt::LeftButton, {}, p); }
    // Moves in small steps, as a hand would.
    void moveTo(QPoint from, QPoint to, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(&m_window, from + (to - from) * i / steps);
    }

    // A wheel event as the window gets it.
    void wheel(QPoint at, QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        QWheelEvent event(QPointF(at), m_window.mapToGlobal(QPointF(at)), pixels, angle, Qt::NoButton, Qt::NoModifier, phase,
                          false);
        QCoreApplication::sendEvent(&m_window, &event);
    }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace brisvane::testing
