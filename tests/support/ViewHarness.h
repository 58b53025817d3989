#pragma once

// Loads one view of the QML module into an offscreen window and finds its parts by object name,
// popups and delegates included. A QML warning printed from then to the end of the test
// function (a TypeError, a failed binding, a binding loop) fails the test.

#include "platform/desktop/ButtonPressKeys.h"
#include "support/QuickItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace brisvane::testing {

// What the QML engine prints when a view goes wrong: a message placed in a .qml file, or a
// script error that could not be placed.
inline QRegularExpression qmlWarningPattern()
{
    return QRegularExpression(QStringLiteral(R"(\.qml:\d+(:\d+)?: |<Unknown File>|\b(TypeError|ReferenceError|RangeError)\b)"));
}

// Until the end of the current test function (QTest keeps the pattern as long); a message the
// test expects through QTest::ignoreMessage still passes.
inline void failOnQmlWarnings() { QTest::failOnWarning(qmlWarningPattern()); }

class ViewHarness
{
public:
    // `folder`: where the views are, under Brisvane/ ("calendars/views/"). As the app does, the
    // engine imports from the resources, so views find the module's types of other folders,
    // and Return presses the focused button.
    explicit ViewHarness(QString folder = QStringLiteral("calendars/views/"))
        : m_folder(std::move(folder))
    {
        failOnQmlWarnings();
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        buttonPressKeys::install();
    }
    ~ViewHarness()
    {
        // The view goes before the objects its properties point at.
        m_root.reset();
    }

    // Creates the view with its required properties and shows it.
    QQuickItem *load(const QString &file, const QVariantMap &properties, QSize size)
    {
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/") + m_folder + file));
        // Qt 6.4 crashes creating a component that failed to load; say why instead.
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        m_root.reset(qobject_cast<QQuickItem *>(object.release()));
        m_root->setParentItem(m_window.contentItem());
        // As its host would place it: a view without a size of its own fills the window.
        if (m_root->width() <= 0 || m_root->height() <= 0)
            m_root->setSize(size);
        m_window.resize(size);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            return nullptr;
        m_window.requestActivate();
        if (!QTest::qWaitForWindowActive(&m_window))
            return nullptr;
        return m_root.get();
    }

    QQuickWindow &window() { return m_window; }
    QQuickItem *root() const { return m_root.get(); }
    // Drops the view as a Loader or a closing popover does, while the test still listens.
    void unload()
    {
        m_root.reset();
        settle();
    }

    // The first object with this name anywhere in the window (the overlay of popups too).
    QObject *find(const QString &name, QObject *from = nullptr) { return firstNamed(from ? from : m_window.contentItem(), name); }
    QQuickItem *item(const QString &name, QObject *from = nullptr) { return qobject_cast<QQuickItem *>(find(name, from)); }

    QString text(const QString &name, QObject *from = nullptr)
    {
        QObject *o = find(name, from);
        return o ? o->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // Present and drawn: visible up to the window.
    bool shows(const QString &name, QObject *from = nullptr)
    {
        QQuickItem *i = item(name, from);
        return i && i->isVisible() && i->window();
    }
    bool enabled(const QString &name, QObject *from = nullptr)
    {
        QQuickItem *i = item(name, from);
        return i && i->isEnabled();
    }

    // Lets the window lay out and draw what changed, so positions are current.
    void settle() { waitForFrame(m_window); }

    void click(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        settle();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&m_window, button, {}, centre.toPoint());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&m_window, k, modifiers); }
    // Types into the focused field, one key at a time.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&m_window, c.toLatin1());
    }

private:
    QString m_folder;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace brisvane::testing
