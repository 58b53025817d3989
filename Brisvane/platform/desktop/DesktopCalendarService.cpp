/*
 * Asks the session bus whether one named service is running and, only if not, whether the bus
 * could start it.
 */
#include "platform/desktop/DesktopCalendarService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace brisvane {

bool desktopCalendarsOffered()
{
    const QString sources = QStringLiteral("org.gnome.evolution.dataserver.Sources5");
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return false;
    if (const QDBusReply<bool> running = daemon->isServiceRegistered(sources); running.isValid() && running.value())
        return true;
    // Listing the activatable names does not start the service, and a failed reply counts as no.
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    return startable.isValid() && startable.value().contains(sources);
}

} // namespace brisvane
