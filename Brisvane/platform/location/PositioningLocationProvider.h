#pragma once

#include "platform/location/LocationProvider.h"

#include <QGeoPositionInfoSource>
#include <functional>
#include <optional>

namespace brisvane {

// Positions from QtPositioning's default source (geoclue on a desktop), network and other
// non-satellite methods only. Qt 6.4 has no permission prompt, so consent is our own: a
// yes or no kept by whoever constructs the provider (the settings), undecided until the
// first request for it, which the user makes by turning on a feature that needs a position.
class PositioningLocationProvider final : public LocationProvider
{
    Q_OBJECT

public:
    struct Consent
    {
        std::function<std::optional<bool>()> read;
        std::function<void(bool)> write;
    };
    // How long one request may take before it fails.
    static constexpr int kRequestTimeoutMs = 30000;

    // Makes the position source, parented to the given object; none when the device has none.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

    // Without a factory, QtPositioning's default source, made on first use.
    explicit PositioningLocationProvider(Consent consent, SourceFactory makeSource = {}, QObject *parent = nullptr);

    LocationAuthorization authorization() const override;
    void requestWhenInUseAuthorization() override;
    void requestLocation() override;
    void stopUpdatingLocation() override;

    // The user's own answer, e.g. from a settings switch.
    void setConsent(bool granted);

private:
    QGeoPositionInfoSource *source() const;
    void onError(QGeoPositionInfoSource::Error error);
    // False when no positioning method can answer now, e.g. no location service runs.
    bool canAnswer(QGeoPositionInfoSource *s);

    Consent m_consent;
    SourceFactory m_makeSource;
    mutable QGeoPositionInfoSource *m_source = nullptr;
    mutable bool m_looked = false;
    bool m_systemRefused = false;
    bool m_requesting = false;
    bool m_probing = false;
};

// The text shown for a source's failure.
QString positioningErrorMessage(QGeoPositionInfoSource::Error error);
// The text shown when no positioning method can answer.
QString noLocationServiceMessage();

} // namespace brisvane
