#pragma once

#include "app/shell/BrisvaneRootModel.h"
#include "app/shell/CalendarStoreChoice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace brisvane {

class ApplicationPalette;
class CalendarIdentityStore;
class CalendarStore;

// The application scene: a group of main windows titled "Brisvane", each with its own root
// (models and view state) over the one calendar store of the process. Windows share the
// appearance holder, the stored settings and the one account store (one session, one token
// refresh, one settings journal), to which each window is tied by a link of its own.
class BrisvaneApplication : public QObject
{
    Q_OBJECT
    // Why the calendar store could not be opened, or what is wrong with the one that was.
    Q_PROPERTY(QString storeError READ storeError NOTIFY storeChanged)
    // Which store is used and whether the user is asked; none when `base` named the store.
    Q_PROPERTY(brisvane::CalendarStoreChoice *storeChoice READ storeChoice CONSTANT)

public:
    static constexpr int kMinimumWidth = 1120;
    static constexpr int kMinimumHeight = 760;

    // Opens the calendar store the user chose unless `base` names one; every window is built
    // on a copy of `base`.
    explicit BrisvaneApplication(QQmlEngine &engine, BrisvaneRootEnvironment base = {}, QObject *parent = nullptr);
    ~BrisvaneApplication() override;

    // Opens a new main window on the month surface; none when the window cannot be made.
    Q_INVOKABLE QQuickWindow *openWindow();
    QList<QQuickWindow *> windows() const;
    BrisvaneRootModel *rootOf(QQuickWindow *window) const;
    QString storeError() const;
    CalendarStoreChoice *storeChoice() const { return m_storeChoice.get(); }
    CalendarStore *store() const { return m_base.model.store; }
    // The account store of every window; none when `base` gave the windows their own.
    CalendarIdentityStore *account() const { return m_account.get(); }

Q_SIGNALS:
    void storeChanged();

private:
    struct Entry
    {
        QPointer<QQuickWindow> window;
        std::unique_ptr<BrisvaneRootModel> root;
    };
    void closed(QQuickWindow *window);
    // None when the desktop's calendars cannot be opened, with the reason in m_desktopError.
    std::unique_ptr<CalendarStore> openDesktopStore();
    // A store that shows nothing when the file cannot be opened.
    std::unique_ptr<CalendarStore> openLocalStore();
    void useStore(std::unique_ptr<CalendarStore> store, CalendarStoreKind kind);
    // Every window closes and one opens on the other store.
    void switchStore(CalendarStoreKind kind);

    QQmlEngine *m_engine;
    // The window's view, loaded once for every window of the process.
    std::unique_ptr<QQmlComponent> m_component;
    BrisvaneRootEnvironment m_base;
    std::unique_ptr<CalendarStore> m_ownedStore;
    CalendarStoreKind m_openKind = CalendarStoreKind::local;
    std::unique_ptr<CalendarStoreChoice> m_storeChoice;
    std::unique_ptr<ApplicationPalette> m_palette;
    QString m_storeError;
    // Why the desktop's calendars, though chosen, are not the ones shown.
    QString m_desktopError;
    std::unique_ptr<CalendarIdentityStore> m_account;
    std::vector<Entry> m_entries;
};

} // namespace brisvane
