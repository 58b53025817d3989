/*
 * Picks one of two icon pictures by the effective appearance and installs it as the application's
 * window icon. start() ties this to the shared appearance's change signal; each change then
 * reloads the picture from the resources through applyPersisted(). The text conversions for
 * DockIconAppearance stand apart and play no part in that choice.
 */
#include "app/shell/AppIconRenderer.h"

#include "app/shell/EffectiveAppearance.h"
#include "core/ResourceBundle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

namespace brisvane {

namespace effectiveIconAppearance {

QString toString(DockIconAppearance a)
{
    return a == DockIconAppearance::plain ? QStringLiteral("plain") : QStringLiteral("aurora");
}

QString title(DockIconAppearance a)
{
    return a == DockIconAppearance::plain ? QStringLiteral("Plain") : QStringLiteral("Northern lights");
}

std::optional<DockIconAppearance> fromString(const QString &raw)
{
    // Compares against toString, so the stored texts are defined in one place. The match is exact:
    // "plain" is found, "Plain" gives nothing.
    for (DockIconAppearance a : {DockIconAppearance::plain, DockIconAppearance::aurora})
        if (toString(a) == raw)
            return a;
    return std::nullopt;
}

} // namespace effectiveIconAppearance

namespace AppIconRenderer {

namespace {
// Set by the first start() and never cleared, so the signal is connected at most once per process.
bool g_started = false;
} // namespace

QString iconName(BrisvaneColorScheme effective)
{
    return effective == BrisvaneColorScheme::dark ? QStringLiteral("calendar-app-icon-dark")
                                                  : QStringLiteral("calendar-app-icon");
}

bool applyPersisted(const EffectiveAppearance &appearance, const ResourceBundle &resources)
{
    const QString path = resources.pathForResource(iconName(appearance.effective()), QStringLiteral("png"));
    if (path.isEmpty())
        return false;
    const QImage image(path);
    // A file that cannot be decoded loads as a null image; going on would replace the current icon
    // with an empty one.
    if (image.isNull())
        return false;
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

bool applyPersisted() { return applyPersisted(EffectiveAppearance::shared(), ResourceBundle::main()); }

void start()
{
    if (g_started)
        return;
    g_started = true;
    // Each change is applied after the current turn, as the observer's own task would.
    QObject::connect(&EffectiveAppearance::shared(), &EffectiveAppearance::changed, &EffectiveAppearance::shared(),
                     [] { QTimer::singleShot(0, [] { applyPersisted(); }); });
    // Waits for the event loop, so the icon is set again after the direct call below, from the
    // appearance as it stands by then.
    QTimer::singleShot(0, [] { applyPersisted(); });
    applyPersisted();
}

bool isStarted() { return g_started; }

} // namespace AppIconRenderer

} // namespace brisvane
