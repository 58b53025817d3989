/*
 * Supplies the links, credit text and picture name for an About section; both product pages are
 * built on one site constant.
 */
#include "settings/SettingsAbout.h"

namespace brisvane::settingsAbout {

namespace {
constexpr auto kProductSite = "https://brisvane.fenwarden.com";

QUrl productPage(const char *path)
{
    QUrl page(QString::fromLatin1(kProductSite));
    // Only the path is replaced, so it must begin with a slash to follow the host.
    page.setPath(QString::fromLatin1(path));
    return page;
}
} // namespace

QUrl privacyPage() { return productPage("/privacy"); }

QUrl supportPage() { return productPage("/support"); }

QString brandPictureName(bool dark) { return dark ? QStringLiteral("calendar-brand-dark") : QStringLiteral("calendar-brand"); }

QString placeDataCredit()
{
    return QStringLiteral("Place search uses city data from GeoNames (geonames.org), licensed under CC BY 4.0.");
}

QUrl placeDataSource() { return QUrl(QStringLiteral("https://www.geonames.org/")); }

} // namespace brisvane::settingsAbout
