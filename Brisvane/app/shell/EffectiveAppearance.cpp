/*
 * Works out whether the application is light or dark and emits changed only when the answer flips.
 * The setters, the desktop reader's signal and palette change events all end in update, which
 * compares effective with m_last. Until takeOverPalette is called, systemScheme also refreshes the
 * remembered desktop palette, so that call must precede setting an own palette.
 */
#include "app/shell/EffectiveAppearance.h"

#include "platform/desktop/DesktopPreferenceRules.h"
#include "platform/desktop/DesktopSettingsReader.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace brisvane {

BrisvaneColorScheme schemeOfWindowColor(const QColor &window)
{
    // Grey 127 of 255 is about 0.498 and dark; grey 128 is about 0.502 and light.
    return window.lightnessF() < 0.5 ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light;
}

EffectiveAppearance::EffectiveAppearance(QObject *parent)
    : EffectiveAppearance(DesktopSettingsReader::shared(), parent)
{
}

EffectiveAppearance::EffectiveAppearance(DesktopSettingsReader &desktop, QObject *parent)
    : QObject(parent)
    , m_desktop(&desktop)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    connect(m_desktop, &DesktopSettingsReader::colorSchemeChanged, this, &EffectiveAppearance::update);
    // Starts from the real value, so the first update does not report a change that never
    // happened.
    m_last = effective();
}

EffectiveAppearance &EffectiveAppearance::shared()
{
    static auto *instance = new EffectiveAppearance(QCoreApplication::instance());
    return *instance;
}

BrisvaneColorScheme EffectiveAppearance::systemScheme() const
{
    if (m_systemOverride)
        return *m_systemOverride;
    // Without a GUI application there is no palette to read.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return BrisvaneColorScheme::light;
    // Once the application palette is the appearance's own, it no longer tells the desktop's
    // choice: the last reading of the desktop's palette stands.
    if (!m_paletteIsOurs)
        m_desktopPalette = schemeOfWindowColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    return desktopPreferences::effectiveScheme(std::nullopt, m_desktop ? m_desktop->colorScheme() : std::nullopt,
                                               m_desktopPalette);
}

void EffectiveAppearance::takeOverPalette()
{
    if (m_paletteIsOurs)
        return;
    // Called for its side effect of refreshing m_desktopPalette, which stops once the flag is set.
    systemScheme();
    m_paletteIsOurs = true;
}

void EffectiveAppearance::setApplicationAppearance(std::optional<BrisvaneColorScheme> scheme)
{
    m_application = scheme;
    update();
}

void EffectiveAppearance::setSystemSchemeOverride(std::optional<BrisvaneColorScheme> scheme)
{
    m_systemOverride = scheme;
    update();
}

bool EffectiveAppearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        update();
    // Only observes; the event goes on to its receiver.
    return false;
}

void EffectiveAppearance::update()
{
    const BrisvaneColorScheme now = effective();
    if (now == m_last)
        return;
    m_last = now;
    Q_EMIT changed();
}

} // namespace brisvane
