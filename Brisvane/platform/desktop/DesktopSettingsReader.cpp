/*
 * Reads three settings from the XDG portal over D-Bus and derives a colour scheme and a
 * reduced-motion flag from them. The constructor subscribes to changes and then starts one
 * asynchronous read per setting; replies and change signals both end in store(), which recomputes
 * the two results and signals those that differ. A pending count tells when the first reads are
 * done, and a set of changed keys keeps a late reply from replacing a newer value.
 */
#include "platform/desktop/DesktopSettingsReader.h"

#include "platform/desktop/DesktopPreferenceRules.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace brisvane {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kEnableAnimations = QStringLiteral("enable-animations");
const QString kKdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kAnimationFactor = QStringLiteral("AnimationDurationFactor");

// The newline keeps apart pairs that would otherwise join to the same text, such as "ab" with "c"
// and "a" with "bc".
QString keyOf(const QString &group, const QString &key) { return group + QLatin1Char('\n') + key; }

bool isFollowed(const QString &id)
{
    return id == keyOf(kAppearance, kColorScheme) || id == keyOf(kGnomeInterface, kEnableAnimations) ||
        id == keyOf(kKdeGlobals, kAnimationFactor);
}

// `Read` wraps the value in a second variant; some portals wrap it once more.
QVariant unwrapped(QVariant value)
{
    while (value.typeId() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

QPointer<DesktopSettingsReader> &sharedReader()
{
    static QPointer<DesktopSettingsReader> reader;
    return reader;
}

} // namespace

DesktopSettingsReader::DesktopSettingsReader(const QDBusConnection &bus, const QString &service, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_service(service)
{
    // Without a bus nothing is pending, so isReady() is true from the start and readyChanged is
    // not emitted.
    if (!m_bus.isConnected())
        return;
    // Listen first, so no change falls between the first reads and the subscription.
    // QtDBus finds the slot's argument types by name: the variant's must be known first.
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(m_service, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    const QString readOne = QStringLiteral("ReadOne");
    read(kAppearance, kColorScheme, readOne);
    read(kGnomeInterface, kEnableAnimations, readOne);
    read(kKdeGlobals, kAnimationFactor, readOne);
}

DesktopSettingsReader &DesktopSettingsReader::shared()
{
    QPointer<DesktopSettingsReader> &reader = sharedReader();
    // The application owns a reader made here; once it is deleted the QPointer reads null, so no
    // dangling reference is handed out.
    if (!reader)
        reader = new DesktopSettingsReader(QDBusConnection::sessionBus(), QString::fromLatin1(kPortalService),
                                           QCoreApplication::instance());
    return *reader;
}

// Only the pointer is stored: a reader replaced here is not deleted, and the new one gets no owner
// from this call.
void DesktopSettingsReader::setShared(DesktopSettingsReader *reader) { sharedReader() = reader; }

std::optional<BrisvaneColorScheme> DesktopSettingsReader::colorScheme() const { return m_scheme; }

void DesktopSettingsReader::read(const QString &group, const QString &key, const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPath, kInterface, method);
    call << group << key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    ++m_pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key, method] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        // Portals before version 2 have only `Read`.
        if (reply.type() == QDBusMessage::ErrorMessage && method == QLatin1String("ReadOne") &&
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            // The retry raises the count before this reply lowers it: 1 goes to 2 and back to 1,
            // so readiness is not announced while the retry is under way. After any other error
            // the setting simply gets no value from this read.
            read(group, key, QStringLiteral("Read"));
        } else if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                   !m_changed.contains(keyOf(group, key))) {
            store(group, key, unwrapped(reply.arguments().constFirst()));
        }
        // Lowered after store(), so a slot on readyChanged finds the values in place.
        if (--m_pending == 0)
            Q_EMIT readyChanged();
    });
}

void DesktopSettingsReader::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (!isFollowed(keyOf(group, key)))
        return;
    m_changed.insert(keyOf(group, key));
    store(group, key, unwrapped(value.variant()));
}

void DesktopSettingsReader::store(const QString &group, const QString &key, const QVariant &value)
{
    m_values.insert(keyOf(group, key), value);

    // Both results are worked out from the stored values whichever one arrived; a missing entry
    // gives an invalid QVariant, which the rules take as not stated.
    const auto scheme = desktopPreferences::schemeOfPortalValue(m_values.value(keyOf(kAppearance, kColorScheme)));
    const bool reduce = desktopPreferences::reduceMotionOf(m_values.value(keyOf(kGnomeInterface, kEnableAnimations)),
                                                           m_values.value(keyOf(kKdeGlobals, kAnimationFactor)));
    // The member is set before the signal, so a slot reads the new value. A change from 1 to 0
    // signals too, with none as the scheme.
    if (scheme != m_scheme) {
        m_scheme = scheme;
        Q_EMIT colorSchemeChanged();
    }
    if (reduce != m_reduceMotion) {
        m_reduceMotion = reduce;
        Q_EMIT reduceMotionChanged();
    }
}

} // namespace brisvane
