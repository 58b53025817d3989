#include "app/shell/SettingsOpener.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace brisvane {

SettingsWindowController::~SettingsWindowController() = default;

void SettingsOpener::openSettings()
{
    if (!m_controller) {
        if (!m_factory)
            return;
        m_controller = m_factory();
        if (!m_controller)
            return;
    }
    m_controller->show();
}

namespace {

class SettingsPlaceholder final : public SettingsWindowController
{
public:
    explicit SettingsPlaceholder(QQuickWindow *mainWindow) : m_main(mainWindow) {}
    ~SettingsPlaceholder() override { delete m_window.data(); }

    void show() override
    {
        if (!m_window && !make())
            return;
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
    }

private:
    bool make()
    {
        QQmlEngine *engine = m_main ? qmlEngine(m_main) : nullptr;
        if (!engine)
            return false;
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/app/views/SettingsPlaceholderView.qml")));
        auto *window = qobject_cast<QQuickWindow *>(component.create());
        if (!window)
            return false;
        window->setTransientParent(m_main);
        window->setFlag(Qt::Tool);
        m_window = window;
        return true;
    }

    QPointer<QQuickWindow> m_main;
    QPointer<QQuickWindow> m_window;
};

} // namespace

std::unique_ptr<SettingsWindowController> makeSettingsPlaceholder(QQuickWindow *mainWindow)
{
    return std::make_unique<SettingsPlaceholder>(mainWindow);
}

} // namespace brisvane
