/*
 * Watches the key presses and releases of one window through an event filter and passes each to
 * m_hold together with the circumstances of that moment; the answer of m_hold decides whether the
 * window still gets the key. The hold state lives in m_hold, which reports back through a callback
 * that becomes the QML signals. Changing the window releases the hold on the old one first.
 */
#include "GregorianKeyHoldCapture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>

using namespace brisvane;

GregorianKeyHoldCapture::GregorianKeyHoldCapture(QObject *parent)
    : QObject(parent)
{
    // ownsSpaceChanged goes first, so bindings on it are current when handlers of hold run.
    m_hold.setOnHold([this](bool held) {
        Q_EMIT ownsSpaceChanged();
        Q_EMIT hold(held);
    });
}

GregorianKeyHoldCapture::~GregorianKeyHoldCapture()
{
    // Destroyed with its window, so no view is left to receive a release signal.
    detach(false);
}

void GregorianKeyHoldCapture::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    // Must run while m_window is still the old window, or the filter would stay installed there.
    detach(true);
    m_window = window;
    if (window) {
        window->installEventFilter(this);
        m_activeConnection = connect(window, &QWindow::activeChanged, this, [this] {
            if (m_window && !m_window->isActive())
                m_hold.focusLost();
        });
    }
    Q_EMIT windowChanged();
}

void GregorianKeyHoldCapture::detach(bool notify)
{
    m_hold.release(notify);
    if (m_window)
        m_window->removeEventFilter(this);
    disconnect(m_activeConnection);
}

void GregorianKeyHoldCapture::setEnabled(bool enabled)
{
    if (m_hold.isEnabled() == enabled)
        return;
    const bool owned = m_hold.ownsSpace();
    m_hold.setEnabled(enabled);
    if (owned != m_hold.ownsSpace())
        Q_EMIT ownsSpaceChanged();
    Q_EMIT enabledChanged();
}

void GregorianKeyHoldCapture::setSheetOpen(bool open)
{
    if (m_sheetOpen == open)
        return;
    m_sheetOpen = open;
    Q_EMIT sheetOpenChanged();
}

KeyHoldContext GregorianKeyHoldCapture::context() const
{
    KeyHoldContext c;
    c.windowIsActive = m_window && m_window->isActive();
    c.sheetIsOpen = m_sheetOpen;
    QWindow *modal = QGuiApplication::modalWindow();
    c.modalWindowIsOpen = modal && modal != m_window;
    const QQuickItem *focus = m_window ? m_window->activeFocusItem() : nullptr;
    // Matched by class name, which also covers derived text controls; Qt keeps these classes in
    // private headers.
    c.textInputHasFocus = focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
    return c;
}

bool GregorianKeyHoldCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    KeyHoldEvent e;
    e.type = event->type() == QEvent::KeyPress ? KeyHoldEvent::Type::press : KeyHoldEvent::Type::release;
    e.isSpace = key->key() == Qt::Key_Space;
    e.isAutoRepeat = key->isAutoRepeat();
    e.hasBlockingModifier = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    e.isOwnWindow = true;
    // True stops the event here, false lets it travel on to the window.
    return m_hold.handle(e, context());
}
