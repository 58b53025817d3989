// The plain rules behind following the desktop: the portal's colour-scheme number, the
// GNOME and KDE animation settings, which choice wins, and the emoji font fallback.
#include "platform/desktop/DesktopPreferenceRules.h"
#include "platform/desktop/EmojiFontFallback.h"

#include <QTest>

using namespace brisvane;

namespace {

// Gives the checks a plain word to compare and to print on failure. An empty optional becomes
// "none", dark becomes "dark", and any other scheme falls through to "light".
QString nameOf(std::optional<BrisvaneColorScheme> scheme)
{
    if (!scheme)
        return QStringLiteral("none");
    return *scheme == BrisvaneColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// The way back from the words in the tables. Anything but the exact lower-case "dark" or "light"
// gives an empty optional, so a misspelt row means "no preference" and raises no error.
std::optional<BrisvaneColorScheme> schemeNamed(const QString &name)
{
    if (name == QLatin1String("dark"))
        return BrisvaneColorScheme::dark;
    if (name == QLatin1String("light"))
        return BrisvaneColorScheme::light;
    return std::nullopt;
}

} // namespace

// Qt Test calls each _data slot to build a table, then runs the slot of the same name once per
// row. The slots share no state, and the rules get all their input as arguments, so rows can be
// added or reordered freely.
class DesktopRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the accepted type as well as the number. Text "1", true and 1.0 would all
    // convert to 1 through QVariant, yet they must give "none", so the rule has to look at the
    // stored type before it converts.
    void portalColorScheme_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("no preference") << QVariant(0u) << "none";
        QTest::newRow("prefers dark") << QVariant(1u) << "dark";
        QTest::newRow("prefers light") << QVariant(2u) << "light";
        // An unknown number must count as no preference; a rule that took everything except 1 as
        // light would fail here.
        QTest::newRow("a number from a later version") << QVariant(3u) << "none";
        QTest::newRow("dark as a signed number") << QVariant(1) << "dark";
        QTest::newRow("dark as text") << QVariant(QStringLiteral("1")) << "none";
        QTest::newRow("a bool") << QVariant(true) << "none";
        QTest::newRow("a fraction") << QVariant(1.0) << "none";
        QTest::newRow("not given") << QVariant() << "none";
    }
    void portalColorScheme()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, scheme);
        QCOMPARE(nameOf(desktopPreferences::schemeOfPortalValue(value)), scheme);
    }

    // The two settings speak in opposite terms: GNOME gives a bool where false turns animations
    // off, KDE a factor where only zero does. An invalid QVariant stands for a desktop that says
    // nothing.
    void reduceMotion_data()
    {
        QTest::addColumn<QVariant>("gnome");
        QTest::addColumn<QVariant>("kde");
        QTest::addColumn<bool>("reduce");
        QTest::newRow("neither desktop says") << QVariant() << QVariant() << false;
        QTest::newRow("GNOME animates") << QVariant(true) << QVariant() << false;
        QTest::newRow("GNOME does not animate") << QVariant(false) << QVariant() << true;
        QTest::newRow("KDE at normal speed, as text") << QVariant() << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("KDE slower, as text") << QVariant() << QVariant(QStringLiteral("2.5")) << false;
        QTest::newRow("KDE instant, as text") << QVariant() << QVariant(QStringLiteral("0")) << true;
        QTest::newRow("KDE instant, as a number") << QVariant() << QVariant(0.0) << true;
        // Guards against reading the factor as an integer: 0.25 would round to 0 and pass for
        // instant.
        QTest::newRow("KDE faster, as a number") << QVariant() << QVariant(0.25) << false;
        QTest::newRow("KDE entry empty") << QVariant() << QVariant(QString()) << false;
        QTest::newRow("KDE entry not a number") << QVariant() << QVariant(QStringLiteral("fast")) << false;
        // QVariant turns the text "false" into the bool false, so converting without a type check
        // would reduce motion here.
        QTest::newRow("GNOME as text is not a bool") << QVariant(QStringLiteral("false")) << QVariant() << false;
        // One desktop saying off is enough; GNOME's true does not outvote KDE's "0".
        QTest::newRow("either one turning animations off") << QVariant(true) << QVariant(QStringLiteral("0")) << true;
    }
    void reduceMotion()
    {
        QFETCH(QVariant, gnome);
        QFETCH(QVariant, kde);
        QFETCH(bool, reduce);
        QCOMPARE(desktopPreferences::reduceMotionOf(gnome, kde), reduce);
    }

    // The first source with an opinion wins, in the order application, desktop, palette. "none"
    // for the application means that it follows the system.
    void choiceOfTheAppThenDesktopThenPalette_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("effective");
        QTest::newRow("system, desktop dark over a light palette") << "none"
                                                                   << "dark"
                                                                   << "light"
                                                                   << "dark";
        QTest::newRow("system, desktop light over a dark palette") << "none"
                                                                   << "light"
                                                                   << "dark"
                                                                   << "light";
        // With both optionals empty the palette decides, so none, none, dark gives dark.
        QTest::newRow("system, no desktop preference") << "none"
                                                       << "none"
                                                       << "dark"
                                                       << "dark";
        QTest::newRow("light chosen in the app") << "light"
                                                 << "dark"
                                                 << "dark"
                                                 << "light";
        QTest::newRow("dark chosen in the app") << "dark"
                                                << "light"
                                                << "light"
                                                << "dark";
    }
    void choiceOfTheAppThenDesktopThenPalette()
    {
        QFETCH(QString, application);
        QFETCH(QString, desktop);
        QFETCH(QString, palette);
        QFETCH(QString, effective);
        // The palette is dereferenced because it is the last resort and always has a value. Its
        // column may hold only "dark" or "light"; "none" would dereference an empty optional.
        const auto result =
            desktopPreferences::effectiveScheme(schemeNamed(application), schemeNamed(desktop), *schemeNamed(palette));
        QCOMPARE(nameOf(result), effective);
    }

    void emojiFamilyChoice_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Noto among others") << QStringList{"DejaVu Sans", "Noto Color Emoji", "Noto Sans"} << "Noto Color Emoji";
        // Twemoji comes first in the installed list and still loses, so the ranking belongs to the
        // rule and not to the order of the list.
        QTest::newRow("Noto preferred to Twemoji") << QStringList{"Twemoji", "Noto Color Emoji"} << "Noto Color Emoji";
        // Matching ignores case, and the answer is the rule's own spelling: "twemoji" installed
        // gives "Twemoji".
        QTest::newRow("another colour font") << QStringList{"DejaVu Sans", "twemoji"} << "Twemoji";
        // "Noto Emoji" differs from the colour font by one word, so a loose match on "Noto" or
        // "Emoji" would wrongly accept it.
        QTest::newRow("only monochrome symbols") << QStringList{"DejaVu Sans", "Symbola", "Noto Emoji"} << "";
        QTest::newRow("nothing installed") << QStringList{} << "";
    }
    void emojiFamilyChoice()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        // No usable font is an empty optional, compared here as the empty string that the last two
        // rows expect.
        QCOMPARE(emojiFonts::chooseFamily(installed).value_or(QString()), chosen);
    }

    // A row holds the family asked for, the family it resolves to and the expected substitutes.
    // The emoji font goes last, and the resolved family goes before it only when the name asked
    // for is not that family itself.
    void emojiSubstitutes_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<QStringList>("substitutes");
        const QString emoji = QStringLiteral("Noto Color Emoji");
        QTest::newRow("a real family") << "Cantarell"
                                       << "Cantarell" << QStringList{emoji};
        // The names are compared without regard to case; otherwise "Noto Sans" would be listed as
        // a substitute for itself.
        QTest::newRow("a real family, other case") << "noto sans"
                                                   << "Noto Sans" << QStringList{emoji};
        // Qt would otherwise pick the emoji font as the main font of a name it does not know.
        QTest::newRow("a generic name") << "Sans Serif"
                                        << "Noto Sans" << QStringList{"Noto Sans", emoji};
        QTest::newRow("monospace") << "monospace"
                                   << "DejaVu Sans Mono" << QStringList{"DejaVu Sans Mono", emoji};
        // An empty resolved name must not enter the list as a family, so the emoji font stands
        // alone.
        QTest::newRow("resolves to nothing") << "Sans Serif"
                                             << "" << QStringList{emoji};
        // The emoji font needs no substitute, least of all itself.
        QTest::newRow("already the emoji font") << "Noto Color Emoji"
                                                << "Noto Color Emoji" << QStringList{};
        // Without a requested name the list stays empty, even though a family was resolved.
        QTest::newRow("no family asked") << ""
                                         << "Noto Sans" << QStringList{};
    }
    void emojiSubstitutes()
    {
        QFETCH(QString, requested);
        QFETCH(QString, resolved);
        QFETCH(QStringList, substitutes);
        // The emoji family passed here must stay the same as the one used to build the rows.
        QCOMPARE(emojiFonts::substitutesFor(requested, resolved, QStringLiteral("Noto Color Emoji")), substitutes);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(DesktopRulesTest)
#include "tst_desktop_rules.moc"
