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
#include "platform/calendarstore/eds/EdsCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/desktop/ButtonPressKeys.h"
#include "platform/desktop/DesktopCalendarService.h"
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

std::optional<QString> forcedStore()
{
    if (!qEnvironmentVariableIsSet(calendarStoreRules::kForceVariable))
        return std::nullopt;
    return qEnvironmentVariable(calendarStoreRules::kForceVariable);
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
    // Return and Enter press the focused button in every window, as Space does.
    buttonPressKeys::install();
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
        UserDefaults &defaults = m_base.defaults ? *m_base.defaults : UserDefaults::standard();
        const bool offered = desktopCalendarsOffered();
        const calendarStoreRules::Decision decision =
            calendarStoreRules::decide(forcedStore(), defaults.string(QLatin1String(calendarStoreRules::kChoiceKey)), offered);
        if (!decision.warning.isEmpty())
            qWarning().noquote() << decision.warning;
        m_storeChoice = std::make_unique<CalendarStoreChoice>(defaults, decision, offered);
        m_base.storeChoice = m_storeChoice.get();
        connect(m_storeChoice.get(), &CalendarStoreChoice::switchRequested, this, &BrisvaneApplication::switchStore);
        std::unique_ptr<CalendarStore> desktop = decision.store == CalendarStoreKind::desktop ? openDesktopStore() : nullptr;
        if (desktop)
            useStore(std::move(desktop), CalendarStoreKind::desktop);
        else
            useStore(openLocalStore(), CalendarStoreKind::local);
        StartupTrace::mark(QStringLiteral("store-open"));
    }
}

std::unique_ptr<CalendarStore> BrisvaneApplication::openDesktopStore()
{
    auto opened = EdsCalendarStore::open();
    if (opened.ok())
        return std::move(opened).value();
    // The choice stays as it was; the user sees why it is not followed.
    m_desktopError = QStringLiteral("Desktop Calendars: %1 Brisvane's own calendars are shown instead.")
                         .arg(opened.error().localizedDescription());
    return nullptr;
}

std::unique_ptr<CalendarStore> BrisvaneApplication::openLocalStore()
{
    auto opened = SqliteCalendarStore::open();
    if (opened.ok())
        return std::move(opened).value();
    m_storeError = opened.error().localizedDescription();
    return unavailableStore();
}

QString BrisvaneApplication::storeError() const
{
    QStringList parts;
    for (const QString &part : {m_desktopError, m_storeError, m_base.model.store ? m_base.model.store->errorText() : QString()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

void BrisvaneApplication::useStore(std::unique_ptr<CalendarStore> store, CalendarStoreKind kind)
{
    m_ownedStore = std::move(store);
    m_openKind = kind;
    m_base.model.store = m_ownedStore.get();
    connect(m_ownedStore.get(), &CalendarStore::errorTextChanged, this, &BrisvaneApplication::storeChanged);
    Q_EMIT storeChanged();
}

void BrisvaneApplication::switchStore(CalendarStoreKind kind)
{
    // After the click that asked for it has been handled, since its window goes too.
    QTimer::singleShot(0, this, [this, kind] {
        // The desktop's failure no longer matters once the user turns back to the local store.
        if (kind == CalendarStoreKind::local)
            m_desktopError.clear();
        if (kind == m_openKind) {
            Q_EMIT storeChanged();
            return;
        }
        // Opened while the old one still is: being of the other kind, they never share a file.
        std::unique_ptr<CalendarStore> next;
        if (kind == CalendarStoreKind::desktop) {
            m_desktopError.clear();
            next = openDesktopStore();
            if (!next) {
                Q_EMIT storeChanged();
                return;
            }
        }
        m_storeError.clear();
        if (!next)
            next = openLocalStore();
        // The new window opens before the old ones close, so the application never runs out
        // of windows; the old roots go before the store they read.
        std::vector<Entry> old = std::exchange(m_entries, {});
        std::unique_ptr<CalendarStore> oldStore = std::exchange(m_ownedStore, nullptr);
        useStore(std::move(next), kind);
        openWindow();
        for (Entry &entry : old)
            delete entry.window.data();
        old.clear();
        oldStore.reset();
    });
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
    auto root = std::make_unique<BrisvaneRootModel>(m_base);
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
    connect(root.get(), &BrisvaneRootModel::contentReadyChanged, firstFrame, &ContentFrameWatch::contentReady);
    if (root->contentReady())
        firstFrame->contentReady();
    connect(firstFrame, &ContentFrameWatch::drawn, root.get(), &BrisvaneRootModel::windowAppeared);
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

BrisvaneRootModel *BrisvaneApplication::rootOf(QQuickWindow *window) const
{
    for (const Entry &entry : m_entries)
        if (entry.window == window)
            return entry.root.get();
    return nullptr;
}

} // namespace brisvane
