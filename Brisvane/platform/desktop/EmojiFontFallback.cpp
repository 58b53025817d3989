/*
 * Adds an installed colour emoji font as a substitute for the application's font families and
 * three generic ones, so that characters those lack can come from it. install() picks the emoji
 * family, works out the substitutes for each requested family and registers them with QFont; when
 * no preferred family is installed it changes nothing.
 */
#include "platform/desktop/EmojiFontFallback.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace brisvane::emojiFonts {

const QStringList &preferredFamilies()
{
    static const QStringList families{QStringLiteral("Noto Color Emoji"), QStringLiteral("Twemoji"),
                                      QStringLiteral("Twitter Color Emoji"), QStringLiteral("JoyPixels"),
                                      QStringLiteral("EmojiOne Color")};
    return families;
}

std::optional<QString> chooseFamily(const QStringList &installed)
{
    // The list's order decides when several are installed, and the result has the list's spelling
    // even if the installed name differs in case.
    for (const QString &family : preferredFamilies())
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    return std::nullopt;
}

QStringList substitutesFor(const QString &requested, const QString &resolved, const QString &emoji)
{
    if (requested.isEmpty() || resolved.compare(emoji, Qt::CaseInsensitive) == 0)
        return {};
    if (resolved.isEmpty() || resolved.compare(requested, Qt::CaseInsensitive) == 0)
        return {emoji};
    // If "sans-serif" resolves to "DejaVu Sans", that family comes first and the emoji font
    // second, so ordinary text keeps the font it had.
    return {resolved, emoji};
}

std::optional<QString> install()
{
    // The font database needs a QGuiApplication, so nothing is looked up without one.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const auto emoji = chooseFamily(QFontDatabase::families());
    if (!emoji)
        return std::nullopt;
    QStringList requested = QGuiApplication::font().families();
    for (const char *generic : {"sans-serif", "serif", "monospace"})
        requested << QString::fromLatin1(generic);
    for (const QString &family : std::as_const(requested)) {
        // What the family resolves to before any substitute of ours is added.
        const QString resolved = QFontInfo(QFont(family)).family();
        const QStringList substitutes = substitutesFor(family, resolved, *emoji);
        if (!substitutes.isEmpty())
            QFont::insertSubstitutions(family, substitutes);
    }
    return emoji;
}

} // namespace brisvane::emojiFonts
