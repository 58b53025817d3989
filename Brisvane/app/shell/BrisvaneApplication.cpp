#include "app/shell/BrisvaneApplication.h"

#include "account/CalendarIdentityLink.h"
#include "account/CalendarIdentityStore.h"
#include "app/shell/AppearancePalette.h"
#include "app/shell/BaselineCache.h"
#include "app/shell/ContentFrameWatch.h"
#include "app/shell/EffectiveAppearance.h"
#include "app/shell/LocalWeather.h"
#include "app/shell/StartupTrace.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/desktop/DesktopSettingsReader.h"
#include "platform/desktop/EmojiFontFallback.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace brisvane {

namespace {

// A store that could not be opened is left as it is; the windows then see none of its
// calendars and may write nothing.
std::unique_ptr<CalendarStore> unavailableStore()
{
    auto store = std::make_unique<InMemoryCalendarStore>();
    store->setAuthorizationStatus(EntityType::event, AuthorizationStatus::restricted);
    store->setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::restricted);
    return store;
}

} // namespace

BrisvaneApplication::BrisvaneApplication(QQmlEngine &engine, BrisvaneRootEnvironment base, QObject *parent)
    : QObject(parent)
    , m_engine(&engine)
    , m_base(std::move(base))
{
    // The views of every folder are one module whose qmldir lies at the resources' root.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // Before any text is laid out, so every window draws emoji in colour.
    emojiFonts::install();
    // The portal answers while the store opens and the views load.
    DesktopSettingsReader::shared();
    // Controls, dialogs and windows take their colours from the application palette.
    m_palette = std::make_unique<ApplicationPalette>(m_base.effectiveAppearance ? *m_base.effectiveAppearance
                                                                                : EffectiveAppearance::shared());
    // Each window's weather model; it asks for nothing until the user turns weather on.
    if (!m_base.makeWeather)
        m_base.makeWeather = [](UserDefaults &defaults) { return LocalWeather::make(defaults); };
    // One account for the process; its stored session is read while the first window draws.
    if (!m_base.makeIdentity) {
        m_account = CalendarIdentityStore::makeForApp();
        m_base.makeIdentity = [store = m_account.get()] { return std::make_unique<CalendarIdentityLink>(*store); };
    }
    // The baseline parses on a worker while the store opens and the views load.
    if (!m_base.model.baseline) {
        BaselineCache::prefetch();
        m_base.model.baseline = &BaselineCache::centeredOn;
    }
    if (!m_base.model.store) {
        auto opened = SqliteCalendarStore::open();
        if (opened.ok()) {
            m_ownedStore = std::move(opened).value();
        } else {
            m_storeError = opened.error().localizedDescription();
            m_ownedStore = unavailableStore();
        }
        m_base.model.store = m_ownedStore.get();
        StartupTrace::mark(QStringLiteral("store-open"));
    }
}

BrisvaneApplication::~BrisvaneApplication()
{
    // Windows before the roots they show, roots before the store they read.
    for (Entry &entry : m_entries)
        delete entry.window.data();
    m_entries.clear();
}

QQuickWindow *BrisvaneApplication::openWindow()
{
    // The views load before the models are built, so a baseline still parsing has time.
    if (!m_component)
        m_component = std::make_unique<QQmlComponent>(
            m_engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/app/views/BrisvaneRootView.qml")));
    QQmlComponent &component = *m_component;
    if (!component.isReady()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    StartupTrace::mark(QStringLiteral("views-compiled"));
    auto root = std::make_unique<BrisvaneRootState>(m_base);
    const QVariantMap properties{{QStringLiteral("root"), QVariant::fromValue<QObject *>(root.get())},
                                 {QStringLiteral("app"), QVariant::fromValue<QObject *>(this)}};
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (!window) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    object.release();
    root->setWindow(window);
    StartupTrace::mark(QStringLiteral("window-created"));
    // The window's start-up work begins once its content is on screen, so the first frame
    // does not wait for it.
    auto *firstFrame = new ContentFrameWatch(*window);
    connect(root.get(), &BrisvaneRootState::contentReadyChanged, firstFrame, &ContentFrameWatch::contentReady);
    if (root->contentReady())
        firstFrame->contentReady();
    connect(firstFrame, &ContentFrameWatch::drawn, root.get(), &BrisvaneRootState::windowAppeared);
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (!visible)
            closed(window);
    });
    m_entries.push_back({window, std::move(root)});
    return window;
}

void BrisvaneApplication::closed(QQuickWindow *window)
{
    // After the close has been handled: the window first, then its root.
    QTimer::singleShot(0, this, [this, window = QPointer<QQuickWindow>(window)] {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.window == window; });
        if (it == m_entries.end() || (window && window->isVisible()))
            return;
        delete it->window.data();
        m_entries.erase(it);
    });
}

QList<QQuickWindow *> BrisvaneApplication::windows() const
{
    QList<QQuickWindow *> out;
    for (const Entry &entry : m_entries)
        if (entry.window)
            out << entry.window.data();
    return out;
}

BrisvaneRootState *BrisvaneApplication::rootOf(QQuickWindow *window) const
{
    for (const Entry &entry : m_entries)
        if (entry.window == window)
            return entry.root.get();
    return nullptr;
}

} // namespace brisvane
