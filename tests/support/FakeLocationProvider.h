#pragma once

#include "platform/location/LocationProvider.h"

#include <optional>
#include <variant>

namespace brisvane::testing {

// A location provider whose permission and answers the test sets. Answers arrive from the
// event loop, as the real ones do; a request without a scripted answer stays open.
class FakeLocationProvider final : public LocationProvider
{
    Q_OBJECT

public:
    using Answer = std::variant<LocationCoordinate, QString>; // a position or a failure text

    explicit FakeLocationProvider(LocationAuthorization authorization = LocationAuthorization::authorized,
                                  QObject *parent = nullptr);

    LocationAuthorization authorization() const override { return m_authorization; }
    void requestWhenInUseAuthorization() override;
    void requestLocation() override;
    void stopUpdatingLocation() override;

    // Changes the permission and announces it.
    void setAuthorization(LocationAuthorization authorization);
    // What the user answers when asked; none leaves the question open.
    void setAnswerToPermissionRequest(std::optional<LocationAuthorization> answer) { m_permissionAnswer = answer; }
    // The answer to every later request; none leaves requests open.
    void setAnswer(std::optional<Answer> answer) { m_answer = std::move(answer); }
    // Answers the open request now.
    void answerOpenRequest(const Answer &answer);

    int locationRequests() const { return m_locationRequests; }
    int permissionRequests() const { return m_permissionRequests; }
    int stops() const { return m_stops; }
    bool hasOpenRequest() const { return m_open; }

private:
    LocationAuthorization m_authorization;
    std::optional<LocationAuthorization> m_permissionAnswer = LocationAuthorization::authorized;
    std::optional<Answer> m_answer;
    int m_locationRequests = 0;
    int m_permissionRequests = 0;
    int m_stops = 0;
    bool m_open = false;
    int m_generation = 0;
};

} // namespace brisvane::testing
