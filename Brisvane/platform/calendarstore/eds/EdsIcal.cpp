/*
 * Keeps libical's manual memory handling in one place: strings come back as Qt copies, and a Draft
 * offers one component to edit while remembering which tree it has to free.
 */
#include "platform/calendarstore/eds/EdsIcal.h"

namespace brisvane::edsical {

std::optional<QString> text(const char *value)
{
    if (!value || !*value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

void removeAll(icalcomponent *c, icalproperty_kind kind)
{
    // Starts from the first property again each time, as the one just found is gone. Removing only
    // detaches it, so it is freed separately.
    while (icalproperty *p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

QByteArray textOf(icalcomponent *c)
{
    // The _r form hands over a buffer the caller must free.
    char *out = icalcomponent_as_ical_string_r(c);
    QByteArray body(out);
    free(out);
    return body;
}

icalcomponent *componentIn(icalcomponent *c, icalcomponent_kind kind)
{
    if (!c || icalcomponent_isa(c) == kind)
        return c;
    return icalcomponent_get_first_component(c, kind);
}

Draft::Draft(const QByteArray &base, icalcomponent_kind kind)
{
    m_parsed = base.isEmpty() ? nullptr : icalcomponent_new_from_string(base.constData());
    m_component = componentIn(m_parsed, kind);
    // m_made is set only here. A component found inside m_parsed belongs to that tree and is freed
    // with it.
    if (!m_component)
        m_component = m_made = icalcomponent_new(kind);
}

Draft::~Draft()
{
    if (m_parsed)
        icalcomponent_free(m_parsed);
    if (m_made)
        icalcomponent_free(m_made);
}

QByteArray Draft::text() const { return textOf(m_component); }

} // namespace brisvane::edsical
