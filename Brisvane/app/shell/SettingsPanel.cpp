/*
 * Builds the settings window from QML in the main window's engine and keeps it hidden or shown for
 * later requests. Creation happens once, in the constructor; if it fails, the window pointer stays
 * null and showing does nothing.
 */
#include "app/shell/SettingsPanel.h"

#include "app/shell/ExactWindowTitle.h"
#include "app/shell/SettingsView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

namespace brisvane {

namespace {

class SettingsPanel final : public SettingsWindowController
{
public:
    SettingsPanel(BrisvaneRootModel &root, QQuickWindow *mainWindow)
        : m_main(mainWindow)
        , m_view(std::make_unique<SettingsView>(root))
    {
        make();
    }
    // Runs before the members are destroyed, so the window goes while the view it refers to still
    // exists. Deleting is harmless if the window has already gone, as the pointer is then null.
    ~SettingsPanel() override { delete m_window.data(); }

    void show() override
    {
        if (!m_window)
            return;
        {
            // The window system takes the title as the panel is made and each time it is shown
            // again; it reads "Brisvane Settings", without the application's name after it.
            const ExactWindowTitle exact;
            m_window->show();
        }
        m_window->raise();
        m_window->requestActivate();
    }

private:
    void make()
    {
        // Without a main window or its engine there is nothing to create the panel in.
        QQmlEngine *engine = m_main ? qmlEngine(m_main) : nullptr;
        if (!engine)
            return;
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/settings/views/SettingsWindow.qml")));
        // Passed at creation, so the bindings find the view on their first evaluation.
        const QVariantMap properties{{QStringLiteral("view"), QVariant::fromValue<QObject *>(m_view.get())}};
        auto *window = qobject_cast<QQuickWindow *>(component.createWithInitialProperties(properties));
        if (!window) {
            qWarning().noquote() << component.errorString();
            return;
        }
        // Above its main window, as a floating panel is.
        window->setTransientParent(m_main);
        window->setFlag(Qt::Tool);
        if (QScreen *screen = m_main->screen() ? m_main->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // On a 1440 by 900 area at the origin, a 400 by 300 panel starts at (519, 299), since
            // QRect::center() gives (719, 449).
            window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
        }
        m_window = window;
    }

    QPointer<QQuickWindow> m_main;
    std::unique_ptr<SettingsView> m_view;
    QPointer<QQuickWindow> m_window;
};

} // namespace

std::unique_ptr<SettingsWindowController> makeSettingsPanel(BrisvaneRootModel &root, QQuickWindow *mainWindow)
{
    return std::make_unique<SettingsPanel>(root, mainWindow);
}

} // namespace brisvane
