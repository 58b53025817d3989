#pragma once

#include "core/BrisvaneAppearance.h"

#include <QObject>
#include <optional>

namespace brisvane {

// Light or dark for the whole application: the appearance the application was given, or,
// when it was given none, the system's, read from the desktop's palette (this Qt has no
// colour-scheme query) until the application sets a palette of its own. Main thread only.
class EffectiveAppearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)

public:
    explicit EffectiveAppearance(QObject *parent = nullptr);
    static EffectiveAppearance &shared();

    // None follows the system.
    std::optional<BrisvaneColorScheme> applicationAppearance() const { return m_application; }
    void setApplicationAppearance(std::optional<BrisvaneColorScheme> scheme);
    BrisvaneColorScheme systemScheme() const;
    BrisvaneColorScheme effective() const { return m_application.value_or(systemScheme()); }
    bool isDark() const { return effective() == BrisvaneColorScheme::dark; }

    // Stands in for the desktop's palette (tests); none reads the palette again.
    void setSystemSchemeOverride(std::optional<BrisvaneColorScheme> scheme);

Q_SIGNALS:
    // The effective appearance changed.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    std::optional<BrisvaneColorScheme> m_application;
    std::optional<BrisvaneColorScheme> m_systemOverride;
    BrisvaneColorScheme m_last = BrisvaneColorScheme::light;
    mutable BrisvaneColorScheme m_desktop = BrisvaneColorScheme::light;
};

// A palette whose window colour is darker than middle grey is a dark one.
BrisvaneColorScheme schemeOfWindowColor(const QColor &window);

} // namespace brisvane
