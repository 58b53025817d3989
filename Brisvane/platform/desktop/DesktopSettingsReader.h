#pragma once

#include "core/BrisvaneAppearance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <optional>

namespace brisvane {

// The desktop's light or dark choice and its animation setting, read from the XDG settings
// portal and followed as they change. Every call is asynchronous: until the portal answers,
// and for good when there is no portal or no session bus, the values are unknown and reduced
// motion is off. Main thread only.
class DesktopSettingsReader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    static constexpr auto kPortalService = "org.freedesktop.portal.Desktop";

    // Starts reading from `service` on `bus`; a bus that is not connected gives nothing.
    explicit DesktopSettingsReader(const QDBusConnection &bus, const QString &service = QString::fromLatin1(kPortalService),
                                   QObject *parent = nullptr);
    // The one reader of the process, on the session bus, unless a test gave its own.
    static DesktopSettingsReader &shared();
    // For tests, before anything has asked for the shared reader; none gives the session's.
    static void setShared(DesktopSettingsReader *reader);

    // None when the desktop states no preference or could not be asked.
    std::optional<BrisvaneColorScheme> colorScheme() const;
    bool reduceMotion() const { return m_reduceMotion; }
    // Every first read has been answered, or has failed.
    bool isReady() const { return m_pending == 0; }

Q_SIGNALS:
    void colorSchemeChanged();
    void reduceMotionChanged();
    void readyChanged();

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void read(const QString &group, const QString &key, const QString &method);
    void store(const QString &group, const QString &key, const QVariant &value);

    QDBusConnection m_bus;
    QString m_service;
    // Keyed by "group\nkey"; a setting the desktop lacks has no entry.
    QHash<QString, QVariant> m_values;
    // Settings that changed while their first read was under way: that answer is older.
    QSet<QString> m_changed;
    std::optional<BrisvaneColorScheme> m_scheme;
    bool m_reduceMotion = false;
    int m_pending = 0;
};

} // namespace brisvane
