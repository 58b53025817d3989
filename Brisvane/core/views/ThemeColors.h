/*
 * Gives QML the calendar theme's colours for a single light or dark scheme. Writing `dark` picks
 * the scheme, and the getters look their colour up from it at each read. One signal serves all the
 * properties, so bindings on them are refreshed together.
 */
#pragma once

#include "core/BrisvaneAppearance.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The calendar theme's five colours for the window's effective appearance.
class ThemeColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor cellBackground READ cellBackground NOTIFY changed)
    Q_PROPERTY(QColor controlBackground READ controlBackground NOTIFY changed)
    Q_PROPERTY(QColor gridLine READ gridLine NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)

public:
    using QObject::QObject;

    bool dark() const { return m_scheme == brisvane::BrisvaneColorScheme::dark; }
    void setDark(bool dark);
    QColor background() const { return brisvane::calendarTheme::background(m_scheme); }
    QColor cellBackground() const { return brisvane::calendarTheme::cellBackground(m_scheme); }
    QColor controlBackground() const { return brisvane::calendarTheme::controlBackground(m_scheme); }
    QColor gridLine() const { return brisvane::calendarTheme::gridLine(m_scheme); }
    QColor accent() const { return brisvane::calendarTheme::accent(m_scheme); }
    QColor primary() const { return brisvane::calendarTheme::primary(m_scheme); }

Q_SIGNALS:
    void changed();

private:
    // The only state kept: no colour is cached, so none can lag behind the scheme. Light applies
    // until `dark` is set.
    brisvane::BrisvaneColorScheme m_scheme = brisvane::BrisvaneColorScheme::light;
};
