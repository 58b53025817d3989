#pragma once

#include "app/shell/BrisvaneRootState.h"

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
    // Why the calendar store could not be opened, when it could not.
    Q_PROPERTY(QString storeError READ storeError CONSTANT)

public:
    static constexpr int kMinimumWidth = 1120;
    static constexpr int kMinimumHeight = 760;

    // Opens the user's calendar store unless `base` names one; every window is built on a
    // copy of `base`.
    explicit BrisvaneApplication(QQmlEngine &engine, BrisvaneRootEnvironment base = {}, QObject *parent = nullptr);
    ~BrisvaneApplication() override;

    // Opens a new main window on the month surface; none when the window cannot be made.
    Q_INVOKABLE QQuickWindow *openWindow();
    QList<QQuickWindow *> windows() const;
    BrisvaneRootState *rootOf(QQuickWindow *window) const;
    QString storeError() const { return m_storeError; }
    // The account store of every window; none when `base` gave the windows their own.
    CalendarIdentityStore *account() const { return m_account.get(); }

private:
    struct Entry
    {
        QPointer<QQuickWindow> window;
        std::unique_ptr<BrisvaneRootState> root;
    };
    void closed(QQuickWindow *window);

    QQmlEngine *m_engine;
    // The window's view, loaded once for every window of the process.
    std::unique_ptr<QQmlComponent> m_component;
    BrisvaneRootEnvironment m_base;
    std::unique_ptr<CalendarStore> m_ownedStore;
    std::unique_ptr<ApplicationPalette> m_palette;
    QString m_storeError;
    std::unique_ptr<CalendarIdentityStore> m_account;
    std::vector<Entry> m_entries;
};

} // namespace brisvane
