#pragma once

#include "platform/calendarstore/BackendCalendarStore.h"
#include "platform/calendarstore/eds/EdsBackend.h"

namespace brisvane {

// The calendar store over the desktop's calendars in Evolution Data Server.
class EdsCalendarStore : public BackendCalendarStore
{
    Q_OBJECT

public:
    // Reads every enabled calendar of the session's data server; fails when none answers.
    static Result<std::unique_ptr<EdsCalendarStore>, CalendarStoreError> open();

    std::unique_ptr<CalendarStoreReader> openReader() override;
    bool holdsDesktopCalendars() const override { return true; }
    const EdsBackend &edsBackend() const { return *m_backend; }

protected:
    StoreBackend &backend() const override { return *m_backend; }

private:
    explicit EdsCalendarStore(std::unique_ptr<EdsBackend> backend);
    Result<Done, CalendarStoreError> chooseDefaultCalendars();

    std::unique_ptr<EdsBackend> m_backend;
};

} // namespace brisvane
