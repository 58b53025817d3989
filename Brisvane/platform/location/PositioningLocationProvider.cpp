/*
 * Answers single position requests from a QtPositioning source that is made on first need and then
 * kept. Authorization is worked out afresh on each call, in order, from whether a source exists,
 * whether it has reported an access error, and the stored consent. A request sets m_requesting;
 * the first position or error to arrive clears it and emits the answer, and whatever arrives while
 * it is clear emits neither located nor failed.
 */
#include "platform/location/PositioningLocationProvider.h"

#include <QGeoPositionInfo>
#include <QScopedValueRollback>

namespace brisvane {

PositioningLocationProvider::PositioningLocationProvider(Consent consent, SourceFactory makeSource, QObject *parent)
    : LocationProvider(parent)
    , m_consent(std::move(consent))
    , m_makeSource(std::move(makeSource))
{
}

QGeoPositionInfoSource *PositioningLocationProvider::source() const
{
    // Looked up late: a program that never needs a position never starts the location service.
    if (!m_looked) {
        // Set before the attempt, so a null result is kept too and the lookup is not repeated.
        m_looked = true;
        // The const authorization() may be the first to need the source, whose parent and signal
        // receiver must be non-const.
        auto *self = const_cast<PositioningLocationProvider *>(this);
        m_source = m_makeSource ? m_makeSource(self) : QGeoPositionInfoSource::createDefaultSource(self);
        if (m_source) {
            m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
            connect(m_source, &QGeoPositionInfoSource::positionUpdated, self, [self](const QGeoPositionInfo &info) {
                if (!self->m_requesting)
                    return;
                // Cleared before either signal goes out, so a slot that starts a new request from
                // within the signal does not have its flag wiped afterwards.
                self->m_requesting = false;
                const QGeoCoordinate c = info.coordinate();
                if (!c.isValid()) {
                    emit self->failed(positioningErrorMessage(QGeoPositionInfoSource::UnknownSourceError));
                    return;
                }
                emit self->located(LocationCoordinate{.latitude = c.latitude(), .longitude = c.longitude()});
            });
            connect(m_source, &QGeoPositionInfoSource::errorOccurred, self, &PositioningLocationProvider::onError);
        }
    }
    return m_source;
}

LocationAuthorization PositioningLocationProvider::authorization() const
{
    if (!source())
        return LocationAuthorization::unavailable;
    // Comes before the consent, because a yes from the user cannot outweigh the system's refusal.
    // Nothing resets the flag, so it holds for the life of this object.
    if (m_systemRefused)
        return LocationAuthorization::restricted;
    const std::optional<bool> granted = m_consent.read ? m_consent.read() : std::nullopt;
    if (!granted)
        return LocationAuthorization::notDetermined;
    return *granted ? LocationAuthorization::authorized : LocationAuthorization::denied;
}

void PositioningLocationProvider::requestWhenInUseAuthorization()
{
    // Only an undecided consent turns into a yes here; a stored no stays until setConsent(true) is
    // called.
    if (authorization() != LocationAuthorization::notDetermined)
        return;
    setConsent(true);
}

void PositioningLocationProvider::setConsent(bool granted)
{
    // Compares the resulting authorization, not the consent itself: without a source it is
    // unavailable both before and after, so the answer is written but no change is announced.
    const LocationAuthorization before = authorization();
    if (m_consent.write)
        m_consent.write(granted);
    if (authorization() != before)
        emit authorizationChanged();
}

void PositioningLocationProvider::requestLocation()
{
    QGeoPositionInfoSource *s = source();
    if (!s) {
        emit failed(positioningErrorMessage(QGeoPositionInfoSource::UnknownSourceError));
        return;
    }
    if (!canAnswer(s)) {
        emit failed(noLocationServiceMessage());
        return;
    }
    m_requesting = true;
    s->requestUpdate(kRequestTimeoutMs);
}

bool PositioningLocationProvider::canAnswer(QGeoPositionInfoSource *s)
{
    // Without a location service the source cannot tell its methods, and the request would
    // only end at its timeout. Asking reports the missing service as an access error,
    // which refuses nothing.
    const QScopedValueRollback probing(m_probing, true);
    return s->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

// The source is not told to stop; an answer that finds the flag clear is dropped.
void PositioningLocationProvider::stopUpdatingLocation() { m_requesting = false; }

void PositioningLocationProvider::onError(QGeoPositionInfoSource::Error error)
{
    // An error raised while canAnswer is probing must not count as a refusal by the system, so it
    // ends here.
    if (error == QGeoPositionInfoSource::NoError || m_probing)
        return;
    // Recorded even when no request is pending, and ahead of the failure below, so a listener to
    // failed already sees the restricted state. A repeated access error announces no further
    // change.
    if (error == QGeoPositionInfoSource::AccessError && !m_systemRefused) {
        m_systemRefused = true;
        emit authorizationChanged();
    }
    if (!m_requesting)
        return;
    m_requesting = false;
    emit failed(positioningErrorMessage(error));
}

QString noLocationServiceMessage() { return QStringLiteral("No location service is available on this computer."); }

QString positioningErrorMessage(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError: return QStringLiteral("This device does not allow Brisvane to use its location.");
    case QGeoPositionInfoSource::ClosedError: return QStringLiteral("The location service closed while finding your location.");
    case QGeoPositionInfoSource::UpdateTimeoutError: return QStringLiteral("Your location could not be found in time.");
    case QGeoPositionInfoSource::NoError:
    // Both values share the general text after the switch.
    case QGeoPositionInfoSource::UnknownSourceError: break;
    }
    return QStringLiteral("Your location could not be found.");
}

} // namespace brisvane
