// Opening a main window's settings panel with Ctrl+,. Goals: from the key to the panel's
// first frame under 150 ms the first time (the panel is built), under 30 ms reused (the same
// panel, closed before, shown again).
//
// - OpenFirstTime: a new main window each run, so each run builds its panel; "cold" is the
//   process's first, which also loads the panel's views.
// - OpenReused: one main window whose panel is closed between runs.

#include "../app/AppBenchHome.h"
#include "BenchViews.h"
#include "app/shell/BrisvaneApplication.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

// Notes when the settings panel first draws after the key: it is made during the key's
// handling, so it is caught as it is shown.
class FirstPanelFrame : public QObject
{
public:
    FirstPanelFrame() { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstPanelFrame() override { QCoreApplication::instance()->removeEventFilter(this); }

    void start()
    {
        m_drawnAt = -1;
        m_timer.start();
    }
    double waitMs()
    {
        QElapsedTimer limit;
        limit.start();
        while (m_drawnAt < 0) {
            if (limit.elapsed() > 5000)
                qFatal("the settings panel was not drawn");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return m_drawnAt / 1e6;
    }
    QQuickWindow *panel() const { return m_panel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("settingsWindow"))
            if (auto *window = qobject_cast<QQuickWindow *>(watched); window && window != m_panel) {
                m_panel = window;
                connect(
                    window, &QQuickWindow::frameSwapped, this,
                    [this] {
                        if (m_drawnAt < 0)
                            m_drawnAt = m_timer.nsecsElapsed();
                    },
                    Qt::DirectConnection);
            }
        return false;
    }

private:
    QElapsedTimer m_timer;
    qint64 m_drawnAt = -1;
    QQuickWindow *m_panel = nullptr;
};

void pressSettingsKey(QQuickWindow *window)
{
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        qFatal("the main window is not active");
}

void OpenFirstTime(benchmark::State &state)
{
    QQmlEngine engine;
    BrisvaneApplication scene(engine, BrisvaneRootEnvironment{});
    FirstPanelFrame frame;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        QQuickWindow *window = testing::openMainWindow(scene);
        pressSettingsKey(window);
        state.ResumeTiming();
        frame.start();
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        const double ms = frame.waitMs();
        state.SetIterationTime(ms / 1000);
        if (first)
            state.counters["cold_ms"] = ms;
        first = false;
        state.PauseTiming();
        window->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void OpenReused(benchmark::State &state)
{
    QQmlEngine engine;
    BrisvaneApplication scene(engine, BrisvaneRootEnvironment{});
    FirstPanelFrame frame;
    QQuickWindow *window = testing::openMainWindow(scene);
    pressSettingsKey(window);
    frame.start();
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    frame.waitMs();
    QQuickWindow *panel = frame.panel();
    for (auto _ : state) {
        panel->close();
        QCoreApplication::processEvents();
        pressSettingsKey(window);
        frame.start();
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        state.SetIterationTime(frame.waitMs() / 1000);
        if (frame.panel() != panel)
            qFatal("a second panel was made");
    }
}
BENCHMARK(OpenReused)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    brisvane::testing::AppBenchHome *home = nullptr;
    return brisvane::testing::runInAppBenchHome(argc, argv, home);
}
