#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <optional>

namespace brisvane::testing {

// The settings the tests set, named as desktops publish them.
namespace portalkeys {
inline const QString appearance = QStringLiteral("org.freedesktop.appearance");
inline const QString colorScheme = QStringLiteral("color-scheme");
inline const QString gnome = QStringLiteral("org.gnome.desktop.interface");
inline const QString animations = QStringLiteral("enable-animations");
inline const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
inline const QString factor = QStringLiteral("AnimationDurationFactor");
} // namespace portalkeys

// A desktop settings portal of the test's own: it owns the portal's name on a connection of
// its own to the session bus, answers `ReadOne` and `Read` from the values the test sets and
// announces each change with `SettingChanged`, as the desktop's portal does.
class StandInPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit StandInPortal(const QString &service = QStringLiteral("org.freedesktop.portal.Desktop"), QObject *parent = nullptr);
    ~StandInPortal() override;

    // A name of this test process's own: tests run side by side on one bus, and a desktop
    // portal installed on the machine stays out of them.
    static QString uniqueService();

    // The name is ours and the object is on the bus.
    bool isServing() const { return m_serving; }
    // Portals before version 2 have no `ReadOne`.
    void setReadOneMissing(bool missing) { m_readOneMissing = missing; }
    // Without a signal the setting changes silently, as if before the reader subscribed.
    void set(const QString &group, const QString &key, const QVariant &value, bool announce = true);

public Q_SLOTS:
    QDBusVariant ReadOne(const QString &group, const QString &key);
    QDBusVariant Read(const QString &group, const QString &key);

Q_SIGNALS:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    std::optional<QVariant> lookUp(const QString &group, const QString &key);

    QString m_connectionName;
    QString m_service;
    QDBusConnection m_bus;
    QHash<QString, QVariant> m_values;
    bool m_serving = false;
    bool m_readOneMissing = false;
};

} // namespace brisvane::testing
