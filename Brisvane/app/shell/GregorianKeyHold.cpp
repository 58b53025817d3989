/*
 * Turns Space presses and releases into one hold with a start and an end. A first press that
 * qualifies takes the key, repeats are then eaten without a new report, and the real release, a
 * lost focus or a press that no longer qualifies ends it.
 */
#include "app/shell/GregorianKeyHold.h"

namespace brisvane {

void GregorianKeyHold::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        release(false);
}

void GregorianKeyHold::release(bool notify)
{
    if (!m_ownsSpace)
        return;
    // Cleared before the callback, so a release called from inside it finds nothing to end.
    m_ownsSpace = false;
    if (notify && m_onHold)
        m_onHold(false);
}

bool GregorianKeyHold::qualifies(const KeyHoldEvent &event, const KeyHoldContext &context, bool enabled)
{
    return event.type == KeyHoldEvent::Type::press && enabled && context.windowIsActive && !context.sheetIsOpen &&
        !context.modalWindowIsOpen && !context.textInputHasFocus && !event.hasBlockingModifier;
}

bool GregorianKeyHold::handle(const KeyHoldEvent &event, const KeyHoldContext &context)
{
    if (!event.isOwnWindow || !event.isSpace)
        return false;
    if (event.type == KeyHoldEvent::Type::release) {
        // A repeat's release is not the key going up.
        if (event.isAutoRepeat)
            return m_ownsSpace;
        if (!m_ownsSpace)
            return false;
        release(true);
        return true;
    }
    if (qualifies(event, context, m_enabled)) {
        if (!m_ownsSpace) {
            // A press that began elsewhere (or while disabled) never becomes a hold.
            if (event.isAutoRepeat)
                return false;
            m_ownsSpace = true;
            if (m_onHold)
                m_onHold(true);
        }
        return true;
    }
    // Shift held down mid-hold makes the next repeat fail the test: the hold ends and the key
    // passes through.
    release(true);
    return false;
}

} // namespace brisvane
