#pragma once

#include "core/BrisvaneAppearance.h"

#include <QObject>
#include <QPalette>

class QQuickWindow;

namespace brisvane {

class EffectiveAppearance;

// The application palette of each appearance, from the calendar theme's colours. Qt Quick
// Controls' style draws every control, dialog and window from it, so they go light or dark
// with the calendar. Every text role reads at 4.5:1 or more on the ground it is drawn on.
QPalette appearancePalette(BrisvaneColorScheme scheme);

// Qt Quick Controls (6.4) draw from the palette of the window they are in, which starts from
// the style's own and does not follow the application palette: every role of every colour
// group is set on the window's.
void setWindowPalette(QQuickWindow &window, const QPalette &palette);

// Keeps the application palette, and that of every Qt Quick window as it is shown, in step
// with the effective appearance, from construction on.
class ApplicationPalette : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationPalette(EffectiveAppearance &appearance, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    EffectiveAppearance *m_appearance;
};

} // namespace brisvane
