#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brisvane::emojiFonts {

// Colour emoji families, the app's preference first.
const QStringList &preferredFamilies();

// The first preferred family among `installed` (compared without case); none when none is.
std::optional<QString> chooseFamily(const QStringList &installed);

// The substitutes that make text asked of `requested` take its emoji from `emoji`. Qt tries a
// family's substitutes before the desktop's own fallbacks, but also in place of a family it
// does not know: a generic name ("Sans Serif", "monospace") first gets the family it resolves
// to, else the emoji font would become the text's main font.
QStringList substitutesFor(const QString &requested, const QString &resolved, const QString &emoji);

// For the application font and the generic families: emoji come from the colour emoji font
// rather than from whichever font the desktop happens to list first. Call once the
// QGuiApplication exists and before any text is laid out; a second call changes nothing.
// Returns the family used, none when no colour emoji font is installed.
std::optional<QString> install();

} // namespace brisvane::emojiFonts
