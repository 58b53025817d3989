/*
 * Picks one of two icon pictures by the effective appearance and sets it as the window icon, and
 * also converts the separate icon choice to and from text. Once started, each appearance change
 * queues another pass through the same loading step. A GUI application must exist first, since
 * pixmaps need one.
 */
#include "app/shell/MacDockIconRenderer.h"

#include "app/shell/MacEffectiveAppearance.h"
#include "core/ResourceBundle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

namespace brisvane {

namespace macDockIconAppearance {

QString rawValue(MacDockIconAppearance a)
{
    return a == MacDockIconAppearance::plain ? QStringLiteral("plain") : QStringLiteral("aurora");
}

QString title(MacDockIconAppearance a)
{
    return a == MacDockIconAppearance::plain ? QStringLiteral("Plain") : QStringLiteral("Northern lights");
}

std::optional<MacDockIconAppearance> fromRawValue(const QString &raw)
{
    // Compares against the writing function, so both directions share one spelling; the match is
    // exact, and "Plain" gives nothing.
    for (MacDockIconAppearance a : {MacDockIconAppearance::plain, MacDockIconAppearance::aurora})
        if (rawValue(a) == raw)
            return a;
    return std::nullopt;
}

} // namespace macDockIconAppearance

namespace MacDockIconRenderer {

namespace {
bool g_started = false;
} // namespace

QString iconName(BrisvaneColorScheme effective)
{
    return effective == BrisvaneColorScheme::dark ? QStringLiteral("calendar-app-icon-dark")
                                                  : QStringLiteral("calendar-app-icon");
}

bool applyPersisted(const MacEffectiveAppearance &appearance, const ResourceBundle &resources)
{
    const QString path = resources.pathForResource(iconName(appearance.effective()), QStringLiteral("png"));
    if (path.isEmpty())
        return false;
    // A file can be found and still fail to decode, so the image is checked before the icon is
    // replaced.
    const QImage image(path);
    if (image.isNull())
        return false;
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

bool applyPersisted()
{
    return applyPersisted(MacEffectiveAppearance::shared(), ResourceBundle::main());
}

void start()
{
    if (g_started)
        return;
    // Set before connecting, so a second call cannot add a second connection.
    g_started = true;
    // Each change is applied after the current turn, as the observer's own task would.
    QObject::connect(&MacEffectiveAppearance::shared(), &MacEffectiveAppearance::changed,
                     &MacEffectiveAppearance::shared(), [] { QTimer::singleShot(0, [] { applyPersisted(); }); });
    // Applies again once the event loop runs, in addition to the immediate pass below.
    QTimer::singleShot(0, [] { applyPersisted(); });
    applyPersisted();
}

bool isStarted()
{
    return g_started;
}

} // namespace MacDockIconRenderer

} // namespace brisvane
