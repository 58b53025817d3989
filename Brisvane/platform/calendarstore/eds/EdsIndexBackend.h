#pragma once

#include "platform/calendarstore/MemoryBackend.h"
#include "platform/calendarstore/eds/EdsIdentities.h"

namespace brisvane {

// The desktop store's index as the store and its readers read it: the user's addresses are
// the setting's and those of the desktop's mail identities.
class EdsIndexBackend : public MemoryBackend
{
public:
    EdsIndexBackend(std::shared_ptr<MemoryState> index, std::shared_ptr<edsidentities::Addresses> desktop);

    std::optional<QString> setting(const QString &key) const override;

    const std::shared_ptr<edsidentities::Addresses> &desktopAddresses() const { return m_desktop; }

private:
    std::shared_ptr<edsidentities::Addresses> m_desktop;
};

} // namespace brisvane
