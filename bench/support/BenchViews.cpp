/*
 * Loads views and opens main windows for benchmarks, and ends the process when either fails. Both
 * helpers report failure through stopBenchmark, which does not return, so callers get a usable
 * pointer and need no null check.
 */
#include "BenchViews.h"

#include "app/shell/BrisvaneApplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace brisvane::testing {

void stopBenchmark(const QString &why)
{
    // What the runs before printed comes first.
    std::cout.flush();
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), qPrintable(why));
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not write out buffered output, hence the
    // flushes before it.
    std::_Exit(EXIT_FAILURE);
}

std::unique_ptr<QQuickItem> createView(QQmlEngine &engine, const QUrl &url, const QVariantMap &properties)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, url);
    // A component still loading is not ready either, so the url must load synchronously, as qrc:
    // and local files do.
    if (!component.isReady())
        stopBenchmark(QStringLiteral("%1 did not load:\n%2").arg(url.toString(), component.errorString()));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item)
        stopBenchmark(QStringLiteral("%1 made no item:\n%2").arg(url.toString(), component.errorString()));
    // Ownership moves only after the cast has succeeded; without the release both pointers would
    // delete the same object.
    object.release();
    return std::unique_ptr<QQuickItem>(item);
}

QQuickWindow *openMainWindow(BrisvaneApplication &application)
{
    // The application says why its window's view did not load.
    QQuickWindow *window = application.openWindow();
    if (!window)
        stopBenchmark(QStringLiteral("the main window did not open"));
    // The spy counts only from here, so contentShown must be emitted from the event loop after
    // openWindow returns; an earlier emission would be missed and the wait would run out after 10
    // seconds.
    if (!QSignalSpy(application.rootOf(window), &BrisvaneRootModel::contentShown).wait(10000))
        stopBenchmark(QStringLiteral("the main window did not show its content"));
    return window;
}

} // namespace brisvane::testing
