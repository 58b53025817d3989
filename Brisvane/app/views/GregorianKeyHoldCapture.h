#pragma once

#include "app/shell/GregorianKeyHold.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// The invisible capture that turns a held Space key in its window into the Gregorian
// preview: it watches the window's key events before any control sees them, eats Space while
// it holds it, and ends the hold when the window loses the keyboard.
class GregorianKeyHoldCapture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    // A sheet of the window is up: Space behaves normally.
    Q_PROPERTY(bool sheetOpen READ sheetOpen WRITE setSheetOpen NOTIFY sheetOpenChanged)
    Q_PROPERTY(bool ownsSpace READ ownsSpace NOTIFY ownsSpaceChanged)

public:
    explicit GregorianKeyHoldCapture(QObject *parent = nullptr);
    ~GregorianKeyHoldCapture() override;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    bool isEnabled() const { return m_hold.isEnabled(); }
    void setEnabled(bool enabled);
    bool sheetOpen() const { return m_sheetOpen; }
    void setSheetOpen(bool open);
    bool ownsSpace() const { return m_hold.ownsSpace(); }

Q_SIGNALS:
    void windowChanged();
    void enabledChanged();
    void sheetOpenChanged();
    void ownsSpaceChanged();
    // True when a hold starts, false when it ends.
    void hold(bool held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void detach(bool notify);
    brisvane::KeyHoldContext context() const;

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_activeConnection;
    brisvane::GregorianKeyHold m_hold;
    bool m_sheetOpen = false;
};
