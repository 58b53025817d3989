#pragma once

#include "account/CalendarIdentityService.h"
#include "weather/model/WeatherAccountAccess.h"

#include <QPointer>

namespace brisvane {

class CalendarIdentityStore;

// One main window's tie to the process's one account store: it registers the window's
// read and apply of its portable settings and its weather model's functions, marks the
// window as the one to read from when it changes settings or becomes active, and takes
// them all back when the window goes.
class CalendarIdentityLink final : public CalendarIdentityService, public WeatherAccountAccess
{
public:
    explicit CalendarIdentityLink(CalendarIdentityStore &store);
    ~CalendarIdentityLink() override;
    CalendarIdentityLink(const CalendarIdentityLink &) = delete;
    CalendarIdentityLink &operator=(const CalendarIdentityLink &) = delete;

    void configure(Read read, Apply apply) override;
    void localSettingsChanged() override;
    QCoro::Task<> synchronize() override;
    WeatherAccountAccess *weatherAccount() override { return this; }
    QObject *accountStore() override;

    std::optional<QString> sessionSubject() const override;
    void configureWeatherAccess(ApplyCredential apply, AccountChanged accountChanged) override;
    QCoro::Task<bool> refreshWeatherAccess() override;
    QCoro::Task<std::optional<WeatherAccessFailure>> setWeatherAccess(std::optional<CalendarWeatherAccess> access) override;

private:
    QPointer<CalendarIdentityStore> m_store;
};

} // namespace brisvane
