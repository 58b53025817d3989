#pragma once

#include <functional>

namespace brisvane {

// One key event as the hold sees it.
struct KeyHoldEvent
{
    enum class Type { press, release };
    Type type = Type::press;
    bool isSpace = false;
    // The desktop repeats a held key as release/press pairs marked as repeats.
    bool isAutoRepeat = false;
    // Shift, Control, Alt or Meta is held (Caps Lock and the keypad flag are not counted).
    bool hasBlockingModifier = false;
    // The event belongs to the window the hold watches.
    bool isOwnWindow = true;
};

// What else decides whether Space may start a hold at this moment.
struct KeyHoldContext
{
    bool windowIsActive = true;
    bool sheetIsOpen = false;
    bool modalWindowIsOpen = false;
    // A text field or text area has the keyboard: Space types a blank there.
    bool textInputHasFocus = false;
};

// The held Space key that shows the Gregorian preview: takes the key on a qualifying press,
// keeps eating it (repeats included) while it owns it, and reports the start and the end.
class GregorianKeyHold
{
public:
    explicit GregorianKeyHold(std::function<void(bool)> onHold = {})
        : m_onHold(std::move(onHold))
    {
    }

    void setOnHold(std::function<void(bool)> onHold) { m_onHold = std::move(onHold); }
    bool isEnabled() const { return m_enabled; }
    // Disabling drops the key without a report: the owner clears its flag itself.
    void setEnabled(bool enabled);
    bool ownsSpace() const { return m_ownsSpace; }

    // True when the event is consumed, false when the window should handle it.
    bool handle(const KeyHoldEvent &event, const KeyHoldContext &context);
    // Ends a hold, reporting it when asked to.
    void release(bool notify = true);
    // The window lost the keyboard: its key-up will go elsewhere.
    void focusLost() { release(true); }

private:
    static bool qualifies(const KeyHoldEvent &event, const KeyHoldContext &context, bool enabled);

    std::function<void(bool)> m_onHold;
    bool m_enabled = true;
    bool m_ownsSpace = false;
};

} // namespace brisvane
