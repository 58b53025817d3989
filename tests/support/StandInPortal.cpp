/*
 * Answers settings reads over D-Bus from a table the test fills. The constructor exports this
 * object and claims the service name; set() writes to m_values and may emit the change signal, and
 * both read slots go through lookUp() to the same table.
 */
#include "support/StandInPortal.h"

#include <QCoreApplication>
#include <QUuid>

namespace brisvane::testing {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
// The line break keeps the halves apart: `a` with `bc` and `ab` with `c` get different keys.
QString keyOf(const QString &group, const QString &key) { return group + QLatin1Char('\n') + key; }
} // namespace

StandInPortal::StandInPortal(const QString &service, QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("stand-in-portal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_service(service)
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName))
{
    // The object is registered before the name, so a client that sees the name appear finds the
    // object there.
    m_serving = m_bus.isConnected() &&
        m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
        m_bus.registerService(m_service);
}

StandInPortal::~StandInPortal()
{
    if (m_bus.isConnected()) {
        m_bus.unregisterService(m_service);
        m_bus.unregisterObject(kPath);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QString StandInPortal::uniqueService()
{
    return QStringLiteral("com.fenwarden.brisvane.TestPortal.p%1").arg(QCoreApplication::applicationPid());
}

void StandInPortal::set(const QString &group, const QString &key, const QVariant &value, bool announce)
{
    // Stored before the signal goes out, so a read it prompts gets the new value.
    m_values.insert(keyOf(group, key), value);
    if (announce)
        Q_EMIT SettingChanged(group, key, QDBusVariant(value));
}

std::optional<QVariant> StandInPortal::lookUp(const QString &group, const QString &key)
{
    const auto found = m_values.constFind(keyOf(group, key));
    if (found != m_values.constEnd())
        return *found;
    // Sending an error marks the call as answered, so QtDBus drops the slot's own return value.
    sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
    return std::nullopt;
}

QDBusVariant StandInPortal::ReadOne(const QString &group, const QString &key)
{
    if (m_readOneMissing) {
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method: ReadOne"));
        return {};
    }
    return QDBusVariant(lookUp(group, key).value_or(QVariant()));
}

QDBusVariant StandInPortal::Read(const QString &group, const QString &key)
{
    // The old method's value comes in a variant of its own.
    const auto value = lookUp(group, key);
    // A stored `true` leaves here as variant(variant(true)), and from ReadOne() as variant(true).
    return QDBusVariant(value ? QVariant::fromValue(QDBusVariant(*value)) : QVariant());
}

} // namespace brisvane::testing
