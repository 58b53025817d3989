#pragma once

// What the benchmarks that load the module's views share. A view that does not load stops
// the program with the engine's errors and a failing status: a run without it would measure
// nothing, and Qt 6.4 crashes making an object of a component that failed to load.

#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>

QT_BEGIN_NAMESPACE
class QQmlEngine;
class QQuickWindow;
QT_END_NAMESPACE

namespace brisvane {
class BrisvaneApplication;
}

namespace brisvane::testing {

// Ends the program at once, the message on the error stream: the objects still on the
// stack are half made.
[[noreturn]] void stopBenchmark(const QString &why);

// The view at `url`, made with its initial properties by an engine that imports as the
// application's does (the module's qmldir lies at the resources' root, so a view finds the
// types of other folders).
std::unique_ptr<QQuickItem> createView(QQmlEngine &engine, const QUrl &url, const QVariantMap &properties);

// A new main window of the application once its content is shown.
QQuickWindow *openMainWindow(BrisvaneApplication &application);

} // namespace brisvane::testing
