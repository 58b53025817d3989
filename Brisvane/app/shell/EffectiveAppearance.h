#pragma once

#include "core/BrisvaneAppearance.h"

#include <QObject>
#include <QPointer>
#include <optional>

namespace brisvane {

class DesktopSettingsReader;

// Light or dark for the whole application: the appearance the application was given, or,
// when it was given none, the system's: the desktop's choice read through its settings
// portal, else the desktop's palette (this Qt has no colour-scheme query) as it was before
// the application set a palette of its own. Main thread only.
class EffectiveAppearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)

public:
    // Follows the process's desktop settings reader.
    explicit EffectiveAppearance(QObject *parent = nullptr);
    explicit EffectiveAppearance(DesktopSettingsReader &desktop, QObject *parent = nullptr);
    static EffectiveAppearance &shared();

    // None follows the system.
    std::optional<BrisvaneColorScheme> applicationAppearance() const { return m_application; }
    void setApplicationAppearance(std::optional<BrisvaneColorScheme> scheme);
    BrisvaneColorScheme systemScheme() const;
    BrisvaneColorScheme effective() const { return m_application.value_or(systemScheme()); }
    bool isDark() const { return effective() == BrisvaneColorScheme::dark; }

    // The application palette is about to become the appearance's own: the desktop's palette
    // is read one last time.
    void takeOverPalette();

    // Stands in for the desktop's palette (tests); none reads the palette again.
    void setSystemSchemeOverride(std::optional<BrisvaneColorScheme> scheme);

Q_SIGNALS:
    // The effective appearance changed.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    QPointer<DesktopSettingsReader> m_desktop;
    std::optional<BrisvaneColorScheme> m_application;
    std::optional<BrisvaneColorScheme> m_systemOverride;
    BrisvaneColorScheme m_last = BrisvaneColorScheme::light;
    // The desktop palette's scheme as last read before our own palette was set.
    mutable BrisvaneColorScheme m_desktopPalette = BrisvaneColorScheme::light;
    bool m_paletteIsOurs = false;
};

// A palette whose window colour is darker than middle grey is a dark one.
BrisvaneColorScheme schemeOfWindowColor(const QColor &window);

} // namespace brisvane
