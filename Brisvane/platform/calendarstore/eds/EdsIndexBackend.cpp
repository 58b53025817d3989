/*
 * Answers setting reads from the in-memory index and, for the user's addresses, merges in the
 * desktop's on each read without storing the result.
 */
#include "platform/calendarstore/eds/EdsIndexBackend.h"

#include "platform/calendarstore/StoreSettings.h"

namespace brisvane {

EdsIndexBackend::EdsIndexBackend(std::shared_ptr<MemoryState> index, std::shared_ptr<edsidentities::Addresses> desktop)
    : MemoryBackend(std::move(index))
    , m_desktop(std::move(desktop))
{
}

std::optional<QString> EdsIndexBackend::setting(const QString &key) const
{
    std::optional<QString> own = MemoryBackend::setting(key);
    if (key != settings::kUserAddresses)
        return own;
    QStringList desktop;
    {
        std::lock_guard lock(m_desktop->mutex);
        desktop = m_desktop->list;
    }
    // With no desktop addresses the stored value passes through, so an unset setting stays unset
    // and does not become an encoded empty list.
    if (desktop.isEmpty())
        return own;
    return settings::encodeList(edsidentities::merged(settings::decodeList(own.value_or(QString())), desktop));
}

} // namespace brisvane
