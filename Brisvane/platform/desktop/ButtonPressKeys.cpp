#include "platform/desktop/ButtonPressKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace brisvane::buttonPressKeys {

namespace {

bool isPressKey(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && (key.modifiers() & ~Qt::KeypadModifier) == 0;
}

// By class name: the desktop layer draws no views of its own.
bool isPushButton(const QObject *focus)
{
    if (!focus || !focus->inherits("QQuickAbstractButton"))
        return false;
    for (const char *toggle : {"QQuickCheckBox", "QQuickSwitch", "QQuickRadioButton", "QQuickCheckDelegate",
                               "QQuickSwitchDelegate", "QQuickRadioDelegate"})
        if (focus->inherits(toggle))
            return false;
    return true;
}

class PressKeyFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Before the window hands the key to its focused item, so a form that saves on Return
    // does not take it from the button the keyboard is on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!window || !isPressKey(*key))
            return false;
        QObject *focus = window->focusObject();
        if (!isPushButton(focus))
            return false;
        // The button does what Space does: pressed on the key's press, clicked on its release.
        // A release with no press before it is not the button's and goes on as it came.
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QCoreApplication::sendEvent(focus, &space);
        return space.isAccepted();
    }
};

} // namespace

void install()
{
    // Gone with the application it was installed in.
    static QPointer<PressKeyFilter> filter;
    if (filter || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    filter = new PressKeyFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace brisvane::buttonPressKeys
