#include "platform/calendarstore/CalendarStoreReader.h"

namespace brisvane {

CalendarStoreReader::CalendarStoreReader(ConnectionFactory factory)
    : m_factory(std::move(factory))
{
    // One thread that never expires, so the connection stays on the thread that opened it.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

CalendarStoreReader::~CalendarStoreReader()
{
    m_pool.start([this] { m_connection.reset(); });
    m_pool.waitForDone();
}

const CalendarStoreConnection &CalendarStoreReader::connection()
{
    if (!m_connection)
        m_connection = m_factory();
    return *m_connection;
}

} // namespace brisvane
