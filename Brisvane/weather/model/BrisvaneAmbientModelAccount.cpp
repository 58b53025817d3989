#include "weather/model/BrisvaneAmbientModel.h"

namespace brisvane {

void BrisvaneAmbientModel::configureWeatherAccess(WeatherAccountAccess &account)
{
    m_account = &account;
    QPointer<BrisvaneAmbientModel> self(this);
    account.configureWeatherAccess([self](const std::optional<QString> &subject) {
        if (self)
            self->changeWeatherAccount(subject);
    });
}

void BrisvaneAmbientModel::changeWeatherAccount(const std::optional<QString> &subject)
{
    const std::optional<QString> previous = m_defaults.string(accountSubjectKey);
    // Another account's weather is not shown to this one.
    if (previous != subject)
        clearCache();
    m_weatherSubject = subject;
    if (subject)
        m_defaults.setString(accountSubjectKey, *subject);
    else
        m_defaults.remove(accountSubjectKey);
    if (m_enabled && m_location.authorization() == LocationAuthorization::authorized)
        restoreCache();
    if (m_enabled)
        refreshIfAuthorized();
}

QCoro::Task<> BrisvaneAmbientModel::refreshWeatherAccess()
{
    if (!m_account || !m_account->sessionSubject())
        co_return;
    QPointer<BrisvaneAmbientModel> self(this);
    const bool refreshed = co_await m_account->refreshWeatherAccess();
    if (!self)
        co_return;
    if (refreshed)
        setWeatherAccessError(std::nullopt);
    else
        setWeatherAccessError(QStringLiteral("Shared weather access could not be refreshed."));
}

} // namespace brisvane
