#pragma once

#include "account/CalendarPortablePreferences.h"
#include "weather/model/WeatherAccountAccess.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class QObject;

namespace brisvane {

// What a main window uses of the account store: it hands over how to read and apply the
// window's portable settings, tells it when they changed, and asks it to synchronise.
class CalendarIdentityService
{
public:
    using Read = std::function<CalendarPortablePreferences()>;
    using Apply = std::function<std::optional<CalendarPreferencesError>(const CalendarPortablePreferences &)>;

    virtual ~CalendarIdentityService();
    virtual void configure(Read read, Apply apply) = 0;
    virtual void localSettingsChanged() = 0;
    // Never fails: problems stay in the store's own error text.
    virtual QCoro::Task<> synchronize() = 0;
    // What the window's weather model registers with; none keeps it signed out.
    virtual WeatherAccountAccess *weatherAccount() { return nullptr; }
    // The account store the settings window's Account tab shows and drives; none when this
    // device has no account.
    virtual QObject *accountStore() { return nullptr; }
};

// No account on this device: nothing is read, applied or sent.
class NoCalendarAccount final : public CalendarIdentityService
{
public:
    void configure(Read read, Apply apply) override;
    void localSettingsChanged() override;
    QCoro::Task<> synchronize() override;
};

} // namespace brisvane
