// The calendar appearance holder, the application's light or dark appearance and the
// application icon that follows it.
#include "app/shell/AppIconRenderer.h"
#include "app/shell/CalendarAppearance.h"
#include "app/shell/EffectiveAppearance.h"
#include "core/ResourceBundle.h"
#include "platform/defaults/UserDefaults.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;

namespace {

// The colour in the middle of the application's icon.
QColor iconColour()
{
    const QIcon icon = QGuiApplication::windowIcon();
    // The invalid colour returned here equals no real one, so a missing icon fails the comparison
    // in the caller.
    if (icon.isNull())
        return {};
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    // The middle is taken from the image's real size, which on a scaled screen can differ from the
    // 16 by 16 asked for.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

void writePicture(const QString &path, const QColor &colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

} // namespace

// QtTest runs the slots in the order they are declared, and the window icon they check belongs to
// the whole process. The test that sets the icon by hand therefore comes before the one that
// starts the renderer, which goes on following the shared appearance afterwards.
class AppearanceIconTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void storedChoiceIsReadWithoutApplying_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("selection");
        // An invalid QVariant stands for a key that was never written; the test skips the write
        // for it.
        QTest::newRow("none") << QVariant() << "system";
        QTest::newRow("dark") << QVariant("dark") << "dark";
        QTest::newRow("light") << QVariant("light") << "light";
        // Matching is exact, case included: any text but the known names reads as "system".
        QTest::newRow("wrong case") << QVariant("Dark") << "system";
        QTest::newRow("other text") << QVariant("sepia") << "system";
    }

    void storedChoiceIsReadWithoutApplying()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, selection);
        // Each row has a file of its own, named after its tag ("dark" gives dark.json), so that no
        // row reads a choice stored by another.
        UserDefaults store(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".json")));
        if (stored.isValid())
            store.setString(QStringLiteral("calendarAppearance"), stored.toString());
        EffectiveAppearance effective;
        CalendarAppearance holder(store, effective);
        QCOMPARE(holder.selectionRaw(), selection);
        // Building the holder reads the choice but must leave the application's own appearance
        // unset, even for "dark".
        QVERIFY(!effective.applicationAppearance());
    }

    void aNewChoiceIsStoredAndApplied()
    {
        UserDefaults store(m_dir.filePath(QStringLiteral("choice.json")));
        EffectiveAppearance effective;
        // With a dark system, choosing light is a visible change, and going back to the system's
        // choice has to turn dark again.
        effective.setSystemSchemeOverride(BrisvaneColorScheme::dark);
        CalendarAppearance holder(store, effective);
        QSignalSpy told(&holder, &CalendarAppearance::selectionChanged);
        QSignalSpy changed(&effective, &EffectiveAppearance::changed);

        // The same choice again: observers hear of it, nothing is written or applied.
        holder.setSelection(BrisvaneCalendarAppearance::system);
        QCOMPARE(told.count(), 1);
        // An absent key already reads as "system", so choosing it again leaves the key absent.
        QVERIFY(!store.contains(QStringLiteral("calendarAppearance")));

        holder.setSelection(BrisvaneCalendarAppearance::light);
        QCOMPARE(store.string(QStringLiteral("calendarAppearance")), QStringLiteral("light"));
        QCOMPARE(effective.applicationAppearance(), BrisvaneColorScheme::light);
        QVERIFY(!effective.isDark());
        // Still one in total: the repeated "system" above gave no change, and dark to light gave
        // this one.
        QCOMPARE(changed.count(), 1);

        holder.setSelection(BrisvaneCalendarAppearance::system);
        // "system" is applied by clearing the application's appearance; isDark() then falls back
        // on the overridden dark system.
        QVERIFY(!effective.applicationAppearance());
        QVERIFY(effective.isDark());
    }

    void applyReadsAnyTextAsSystemWhenUnknown()
    {
        EffectiveAppearance effective;
        CalendarAppearance::apply(QStringLiteral("dark"), effective);
        QCOMPARE(effective.applicationAppearance(), BrisvaneColorScheme::dark);
        // Starting from dark, this shows that unknown text clears an earlier appearance instead of
        // leaving it in force.
        CalendarAppearance::apply(QString(), effective);
        QVERIFY(!effective.applicationAppearance());
        CalendarAppearance::apply(QStringLiteral("Light"), effective);
        QVERIFY(!effective.applicationAppearance());
    }

    void systemSchemeFromThePalette()
    {
        QCOMPARE(schemeOfWindowColor(QColor(0x2b, 0x2b, 0x2b)), BrisvaneColorScheme::dark);
        QCOMPARE(schemeOfWindowColor(QColor(0xef, 0xef, 0xef)), BrisvaneColorScheme::light);
    }

    void iconFollowsTheEffectiveAppearance()
    {
        QTemporaryDir folder;
        // The file names are those iconName() gives, with ".png" added. Two plain colours let a
        // single pixel tell which picture was used.
        writePicture(folder.filePath(QStringLiteral("calendar-app-icon.png")), Qt::red);
        writePicture(folder.filePath(QStringLiteral("calendar-app-icon-dark.png")), Qt::blue);
        const ResourceBundle resources(folder.path());
        EffectiveAppearance effective;
        effective.setSystemSchemeOverride(BrisvaneColorScheme::dark);
        QVERIFY(AppIconRenderer::applyPersisted(effective, resources));
        QCOMPARE(iconColour(), QColor(Qt::blue));
        // The application's own light appearance wins over a dark system.
        effective.setApplicationAppearance(BrisvaneColorScheme::light);
        QVERIFY(AppIconRenderer::applyPersisted(effective, resources));
        QCOMPARE(iconColour(), QColor(Qt::red));
        // Without the dark picture the icon stays as it was.
        QFile::remove(folder.filePath(QStringLiteral("calendar-app-icon-dark.png")));
        effective.setApplicationAppearance(BrisvaneColorScheme::dark);
        // The result is false when the picture can't be found, and the red icon of the previous
        // step has to survive.
        QVERIFY(!AppIconRenderer::applyPersisted(effective, resources));
        QCOMPARE(iconColour(), QColor(Qt::red));
    }

    // With the application's own pictures: started once, and following every change.
    void rendererStartsOnceAndFollows()
    {
        QVERIFY(
            !ResourceBundle::main().pathForResource(QStringLiteral("calendar-app-icon-dark"), QStringLiteral("png")).isEmpty());
        const QImage light(ResourceBundle::main().pathForResource(QStringLiteral("calendar-app-icon"), QStringLiteral("png")));
        const QImage dark(
            ResourceBundle::main().pathForResource(QStringLiteral("calendar-app-icon-dark"), QStringLiteral("png")));
        // The two pictures must differ at the sampled pixel, or the comparisons below could not
        // tell one from the other.
        QVERIFY(light.pixelColor(256, 256) != dark.pixelColor(256, 256));
        auto shown = [] { return QGuiApplication::windowIcon().pixmap(QSize(512, 512)).toImage().pixelColor(256, 256); };

        // start() takes no appearance, so the test has to steer the shared one.
        EffectiveAppearance &effective = EffectiveAppearance::shared();
        effective.setSystemSchemeOverride(BrisvaneColorScheme::light);
        QGuiApplication::setWindowIcon(QIcon());
        AppIconRenderer::start();
        QVERIFY(AppIconRenderer::isStarted());
        QCOMPARE(shown(), light.pixelColor(256, 256));
        // The first delivery's own refresh comes after the current turn.
        QTest::qWait(20);

        // The icon is emptied to make a second start visible: if start() drew again, now or in a
        // later turn, the icon would no longer be null after the wait.
        QGuiApplication::setWindowIcon(QIcon());
        AppIconRenderer::start();
        QTest::qWait(20);
        QVERIFY(QGuiApplication::windowIcon().isNull());

        effective.setSystemSchemeOverride(BrisvaneColorScheme::dark);
        // Polled, since the renderer may follow the change in a later turn of the event loop.
        QTRY_COMPARE(shown(), dark.pixelColor(256, 256));
    }

    void iconNames()
    {
        QCOMPARE(AppIconRenderer::iconName(BrisvaneColorScheme::dark), QStringLiteral("calendar-app-icon-dark"));
        QCOMPARE(AppIconRenderer::iconName(BrisvaneColorScheme::light), QStringLiteral("calendar-app-icon"));
        QCOMPARE(effectiveIconAppearance::title(DockIconAppearance::aurora), QStringLiteral("Northern lights"));
        QVERIFY(!effectiveIconAppearance::fromString(QStringLiteral("northernLights")));
    }
};

QTEST_MAIN(AppearanceIconTest)
#include "tst_appearance_icon.moc"
