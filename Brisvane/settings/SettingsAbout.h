#pragma once

#include <QString>
#include <QUrl>

namespace brisvane::settingsAbout {

// The product's web pages the About section links to.
QUrl privacyPage();
QUrl supportPage();

// The About picture's resource name for the scheme in effect; the other is never tried.
QString brandPictureName(bool dark);

// Whose data the application carries, as the About section credits it.
QString placeDataCredit();
QUrl placeDataSource();

} // namespace brisvane::settingsAbout
