/*
 * Plays a location source for tests: requests are counted, then answered from a preset answer once
 * the event loop runs, or left open until the test answers them. An answer or a stop closes the
 * request, so each one yields at most one signal, located or failed.
 */
#include "support/FakeLocationProvider.h"

#include <QTimer>

namespace brisvane::testing {

FakeLocationProvider::FakeLocationProvider(LocationAuthorization authorization, QObject *parent)
    : LocationProvider(parent)
    , m_authorization(authorization)
{
}

void FakeLocationProvider::requestWhenInUseAuthorization()
{
    ++m_permissionRequests;
    if (m_authorization != LocationAuthorization::notDetermined || !m_permissionAnswer)
        return;
    const LocationAuthorization answer = *m_permissionAnswer;
    QTimer::singleShot(0, this, [this, answer] { setAuthorization(answer); });
}

void FakeLocationProvider::setAuthorization(LocationAuthorization authorization)
{
    if (m_authorization == authorization)
        return;
    m_authorization = authorization;
    emit authorizationChanged();
}

void FakeLocationProvider::requestLocation()
{
    ++m_locationRequests;
    m_open = true;
    // Ties the timer to its own request: after request, stop, request, the first timer holds 1
    // while m_generation is 2, so it does nothing.
    const int generation = ++m_generation;
    if (!m_answer)
        return;
    const Answer answer = *m_answer;
    QTimer::singleShot(0, this, [this, answer, generation] {
        if (m_open && generation == m_generation)
            answerOpenRequest(answer);
    });
}

void FakeLocationProvider::stopUpdatingLocation()
{
    ++m_stops;
    m_open = false;
}

void FakeLocationProvider::answerOpenRequest(const Answer &answer)
{
    if (!m_open)
        return;
    // Closed before the signal, so a slot that asks again at once keeps its new request open.
    m_open = false;
    if (const auto *coordinate = std::get_if<LocationCoordinate>(&answer))
        emit located(*coordinate);
    else
        emit failed(std::get<QString>(answer));
}

} // namespace brisvane::testing
