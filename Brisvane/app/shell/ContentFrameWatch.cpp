#include "app/shell/ContentFrameWatch.h"

#include "app/shell/StartupTrace.h"

#include <QQuickWindow>

namespace brisvane {

ContentFrameWatch::ContentFrameWatch(QQuickWindow &window)
    : QObject(&window)
    , m_window(&window)
{
    // Both come from the render thread when there is one; the main thread waits during the
    // synchronisation, so what it made ready before is in that frame.
    connect(
        &window, &QQuickWindow::afterSynchronizing, this,
        [this] {
            int expected = ready;
            m_state.compare_exchange_strong(expected, synchronised);
        },
        Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [this] {
            int expected = synchronised;
            if (!m_state.compare_exchange_strong(expected, swapped))
                return;
            StartupTrace::mark(QStringLiteral("first-frame"));
            QMetaObject::invokeMethod(this, &ContentFrameWatch::drawn, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void ContentFrameWatch::contentReady()
{
    int expected = waiting;
    if (m_state.compare_exchange_strong(expected, ready))
        m_window->update();
}

} // namespace brisvane
