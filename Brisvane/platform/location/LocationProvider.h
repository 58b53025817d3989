#pragma once

#include <QObject>
#include <QString>

namespace brisvane {

// Whether this program may ask for the device's position.
enum class LocationAuthorization {
    notDetermined, // the user has not been asked yet
    restricted, // the system refuses positions to this program
    denied, // the user said no
    authorized,
    unavailable, // this device has no position source
};

QString locationAuthorizationToString(LocationAuthorization authorization);

struct LocationCoordinate
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const LocationCoordinate &) const = default;
};

// The device's position, one request at a time: a request ends in exactly one of `located`
// or `failed`. Continuous updates are never started. Main thread only.
class LocationProvider : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~LocationProvider() override;

    virtual LocationAuthorization authorization() const = 0;
    // Asks the user when undecided; the answer arrives through authorizationChanged.
    virtual void requestWhenInUseAuthorization() = 0;
    // One position at about a kilometre's accuracy.
    virtual void requestLocation() = 0;
    // Drops the request under way, if any: its answer is not delivered.
    virtual void stopUpdatingLocation() = 0;

signals:
    void authorizationChanged();
    void located(brisvane::LocationCoordinate coordinate);
    // A fixed English description of why no position came.
    void failed(const QString &message);
};

} // namespace brisvane
