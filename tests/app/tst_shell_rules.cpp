// The window's pure rules: surfaces, when Space may preview, the header title and the
// Gregorian month range, the toolbar's appearance cycle and labels, the scene phase and the
// hover preview's place, and the process's start time the start-up trace counts from.
#include "app/shell/DesktopSurface.h"
#include "app/shell/GregorianPreview.h"
#include "app/shell/HeaderIdentity.h"
#include "app/shell/LoreArt.h"
#include "app/shell/ScenePhase.h"
#include "app/shell/StartupTrace.h"
#include "app/shell/ToolbarRules.h"

#include <QTest>
#include <cmath>

using namespace brisvane;

// Tables of inputs and expected results pin down free functions of the window shell that take all
// their state as arguments, so no window is created. A slot ending in _data fills the rows, and
// the slot of the same name runs once for each row, fetching the columns by name and comparing one
// call's result. Slots share nothing but the lunation helper, so rows and slots can be run singly
// or in another order. The struct registered here travels through such a column, which needs Qt's
// metatype system to know it.
Q_DECLARE_METATYPE(brisvane::KeyboardPreviewInputs)

namespace {
// Only the number, name and two dates are set; other fields keep their defaults. The fixed name is
// what the header rows expect as "Moon 2", so changing it here breaks them.
BrisvaneCycle lunation(const QString &start, const QString &next)
{
    BrisvaneCycle c;
    c.moonNumber = 2;
    c.moonName = QStringLiteral("Moon 2");
    c.startDate = start;
    c.nextNewMoonDate = next;
    return c;
}
} // namespace

class ShellRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void surfacesFromTheirTexts()
    {
        // The text for the enumerator moon is "Month", not "Moon", and both directions of the
        // conversion must agree on that.
        QCOMPARE(desktopSurface::fromString(QStringLiteral("Month")), DesktopSurface::moon);
        QCOMPARE(desktopSurface::fromString(QStringLiteral("Day")), DesktopSurface::day);
        // Matching is exact: a lower-case text gives no surface instead of a near guess, and so
        // does a null string.
        QVERIFY(!desktopSurface::fromString(QStringLiteral("month")));
        QVERIFY(!desktopSurface::fromString(QString()));
        QStringList labels;
        for (DesktopSurface s : desktopSurface::allValues())
            labels << desktopSurface::toString(s);
        // Checks the order of allValues as well as the texts, because the labels are gathered in
        // the order it lists them.
        QCOMPARE(labels, QStringList({"Day", "Month", "Year"}));
    }

    void keyboardPreview_data()
    {
        QTest::addColumn<KeyboardPreviewInputs>("inputs");
        QTest::addColumn<bool>("allowed");
        // The defaults must describe a state where the preview is allowed, as the first row
        // confirms. Each later row changes a single field, so a false there can only come from
        // that field.
        const KeyboardPreviewInputs open;
        // Works on a copy, so one row's change never leaks into the next.
        auto with = [&](auto change) {
            KeyboardPreviewInputs in = open;
            change(in);
            return in;
        };
        QTest::newRow("month, nothing open") << open << true;
        QTest::newRow("day") << with([](auto &in) { in.surface = DesktopSurface::day; }) << true;
        QTest::newRow("year") << with([](auto &in) { in.surface = DesktopSurface::year; }) << false;
        QTest::newRow("inactive") << with([](auto &in) { in.scenePhase = ScenePhase::inactive; }) << false;
        QTest::newRow("background") << with([](auto &in) { in.scenePhase = ScenePhase::background; }) << false;
        QTest::newRow("story") << with([](auto &in) { in.storyIsOpen = true; }) << false;
        QTest::newRow("search") << with([](auto &in) { in.showingSearch = true; }) << false;
        QTest::newRow("inbox") << with([](auto &in) { in.showingInvitations = true; }) << false;
        QTest::newRow("chooser") << with([](auto &in) { in.showingCreationChoices = true; }) << false;
        QTest::newRow("event draft") << with([](auto &in) { in.eventDraftIsOpen = true; }) << false;
        QTest::newRow("reminder draft") << with([](auto &in) { in.reminderDraftIsOpen = true; }) << false;
        QTest::newRow("access alert") << with([](auto &in) { in.calendarErrorIsShown = true; }) << false;
    }

    void keyboardPreview()
    {
        QFETCH(KeyboardPreviewInputs, inputs);
        QFETCH(bool, allowed);
        QCOMPARE(canPreviewGregorianWithKeyboard(inputs), allowed);
    }

    void gregorianMonthRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("range");
        // The range runs from the start's month to the month of the last day: 29 January to 27
        // February here, the day before the next new moon.
        QTest::newRow("two months") << "2025-01-29"
                                    << "2025-02-28"
                                    << "Jan to Feb";
        QTest::newRow("one month") << "2025-03-01"
                                   << "2025-03-30"
                                   << "Mar";
        // The last day is the day before the next new moon.
        QTest::newRow("ends on the last of a month") << "2025-03-02"
                                                     << "2025-04-01"
                                                     << "Mar";
        // The last day is 18 January, so the closing month has a smaller number than the opening
        // one; the range must still be read in time order, and it carries no year.
        QTest::newRow("over the new year") << "2024-12-20"
                                           << "2025-01-19"
                                           << "Dec to Jan";
        QTest::newRow("unreadable start") << "someday"
                                          << "2025-02-28"
                                          << "";
        QTest::newRow("unreadable next") << "2025-01-29"
                                         << ""
                                         << "";
    }

    void gregorianMonthRange()
    {
        QFETCH(QString, start);
        QFETCH(QString, next);
        QFETCH(QString, range);
        QCOMPARE(brisvane::gregorianMonthRange(lunation(start, next)), range);
    }

    void headerTitle_data()
    {
        QTest::addColumn<int>("surface");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("hasCycle");
        QTest::addColumn<QString>("title");
        // Surfaces travel as int, which QtTest can already carry in a column, and are cast back in
        // the test.
        const int day = int(DesktopSurface::day), moon = int(DesktopSurface::moon), year = int(DesktopSurface::year);
        QTest::newRow("month") << moon << false << true << "Moon 2";
        // Pressing swaps the moon's name for the month range of the same lunation, 29 January to
        // 27 February.
        QTest::newRow("month, preview") << moon << true << true << "Jan to Feb";
        QTest::newRow("day, preview") << day << true << true << "Jan to Feb";
        QTest::newRow("year") << year << false << true << "Year";
        // The year surface ignores the press: its title stays the same with a lunation at hand.
        QTest::newRow("year, preview") << year << true << true << "Year";
        // With no lunation there is no range to show, so a press gives "Calendar", while the row
        // below, unpressed, shows the title passed in.
        QTest::newRow("preview, no lunation") << moon << true << false << "Calendar";
        QTest::newRow("no lunation") << moon << false << false << "Brisvane";
    }

    void headerTitle()
    {
        QFETCH(int, surface);
        QFETCH(bool, pressed);
        QFETCH(bool, hasCycle);
        QFETCH(QString, title);
        const std::optional<BrisvaneCycle> cycle = hasCycle ? std::optional(lunation("2025-01-29", "2025-02-28")) : std::nullopt;
        // The caller supplies the unpressed title, including the fallback for a missing lunation,
        // so the test has to choose it the same way.
        const QString moonTitle = hasCycle ? QStringLiteral("Moon 2") : QStringLiteral("Brisvane");
        QCOMPARE(brisvane::headerTitle(DesktopSurface(surface), pressed, cycle, moonTitle), title);
        // Checked on every row, so the answer is shown to depend on the surface alone: day and
        // month open the story, year does not.
        QCOMPARE(headerOpensStory(DesktopSurface(surface)), DesktopSurface(surface) != DesktopSurface::year);
    }

    void appearanceButton_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("tooltip");
        // The three main rows form a closed cycle: system, light, dark, then system again.
        QTest::newRow("system") << "system"
                                << "light"
                                << "circle.lefthalf.filled"
                                << "Appearance: System";
        QTest::newRow("light") << "light"
                               << "dark"
                               << "sun.max"
                               << "Appearance: Light";
        QTest::newRow("dark") << "dark"
                              << "system"
                              << "moon.fill"
                              << "Appearance: Dark";
        // A capital letter is enough to make the text unknown. It is then treated as system, so
        // the next step is light; a match that ignored case would give system instead.
        QTest::newRow("unknown") << "Dark"
                                 << "light"
                                 << "circle.lefthalf.filled"
                                 << "Appearance: System";
    }

    void appearanceButton()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, symbol);
        QFETCH(QString, tooltip);
        // The current appearance goes in as text but the next one comes back as a value, hence the
        // conversion before comparing.
        QCOMPARE(calendarAppearance::toString(toolbarRules::nextAppearance(current)), next);
        QCOMPARE(toolbarRules::appearanceSymbol(current), symbol);
        QCOMPARE(toolbarRules::appearanceTooltip(current), tooltip);
    }

    void invitationsLabel()
    {
        // A count of zero is left out of the label instead of being read aloud as a number.
        QCOMPARE(toolbarRules::invitationsAccessibilityLabel(0), QStringLiteral("Incoming invitations"));
        QCOMPARE(toolbarRules::invitationsAccessibilityLabel(3), QStringLiteral("Incoming invitations: 3"));
    }

    void scenePhase_data()
    {
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("exposed");
        QTest::addColumn<bool>("appActive");
        QTest::addColumn<bool>("appHidden");
        QTest::addColumn<int>("phase");
        QTest::newRow("key window") << true << true << true << false << int(ScenePhase::active);
        QTest::newRow("other window has the keyboard") << false << true << true << false << int(ScenePhase::inactive);
        QTest::newRow("another application") << true << true << false << false << int(ScenePhase::inactive);
        // Not being exposed outweighs having the keyboard: the window and application are both
        // active, yet the phase is background.
        QTest::newRow("minimised") << true << false << true << false << int(ScenePhase::background);
        // Hidden has to be tested before inactive. The application is not active here either, so
        // the other order would answer inactive.
        QTest::newRow("application hidden") << true << true << false << true << int(ScenePhase::background);
    }

    void scenePhase()
    {
        QFETCH(bool, windowActive);
        QFETCH(bool, exposed);
        QFETCH(bool, appActive);
        QFETCH(bool, appHidden);
        QFETCH(int, phase);
        QCOMPARE(int(scenePhaseOf(windowActive, exposed, appActive, appHidden)), phase);
    }

    void hoverPreviewStaysInside_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("frame");
        // A 1400-wide area: side 200; 16 right of the pointer, 8 - 30 below it.
        QTest::newRow("free") << QPointF(300, 300) << QRectF(316, 278, 200, 200);
        // 1350 + 16 = 1366 would run past the edge, so x is held at 1400 - 200 = 1200.
        QTest::newRow("right edge") << QPointF(1350, 300) << QRectF(1200, 278, 200, 200);
        // 5 + 8 - 30 = -17 lies above the area, so y is held at 0.
        QTest::newRow("top edge") << QPointF(300, 5) << QRectF(316, 0, 200, 200);
        // 880 - 22 = 858 would overflow the bottom, so y is held at 900 - 200 = 700.
        QTest::newRow("bottom edge") << QPointF(300, 880) << QRectF(316, 700, 200, 200);
    }

    void hoverPreviewStaysInside()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, frame);
        QCOMPARE(loreHoverPreviewFrame(pointer, QSizeF(1400, 900)), frame);
        // Small areas keep the 120-point minimum.
        QCOMPARE(loreHoverPreviewFrame(QPointF(0, 0), QSizeF(500, 500)).width(), 120.0);
    }

    void hoverPicture_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<double>("side");
        QTest::addColumn<QRectF>("drawn");
        QTest::newRow("square fills exactly") << QSizeF(300, 300) << 120.0 << QRectF(0, 0, 120, 120);
        // The picture is scaled to cover the square, here by 120 / 200 = 0.6 to 240 x 120. The
        // point 38.2 % across, 91.68, is put at the square's middle: 60 - 91.68 = -31.68.
        QTest::newRow("wide: 38.2 % on the centre") << QSizeF(400, 200) << 120.0 << QRectF(-31.68, 0, 240, 120);
        QTest::newRow("very wide") << QSizeF(1000, 100) << 120.0 << QRectF(-398.4, 0, 1200, 120);
        // Scaled by 1.2 to 120 x 240; the spare 120 points of height are split evenly, which gives
        // y = -60.
        QTest::newRow("tall is centred") << QSizeF(100, 200) << 120.0 << QRectF(0, -60, 120, 240);
        // Taking the height as one avoids a division by zero: the scale is 100, the width 200, and
        // x = 50 - 76.4 = -26.4.
        QTest::newRow("zero height counts as one") << QSizeF(2, 0) << 100.0 << QRectF(-26.4, 0, 200, 100);
        // The width counts as one only for the scale, 100; the drawn width stays 0, and the height
        // becomes 50 * 100 = 10000, centred at -4950.
        QTest::newRow("zero width") << QSizeF(0, 50) << 100.0 << QRectF(0, -4950, 0, 10000);
    }
    void hoverPicture()
    {
        QFETCH(QSizeF, picture);
        QFETCH(double, side);
        QFETCH(QRectF, drawn);
        const QRectF rect = loreHoverPictureRect(picture, side);
        // Values such as -31.68 have no exact binary form, so each side is compared within a small
        // tolerance; the message prints the rectangle obtained.
        QVERIFY2(std::abs(rect.x() - drawn.x()) < 1e-6 && std::abs(rect.y() - drawn.y()) < 1e-6 &&
                     std::abs(rect.width() - drawn.width()) < 1e-6 && std::abs(rect.height() - drawn.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
    }

    // The start time is the 22nd field of /proc/<pid>/stat; the command name before it is in
    // parentheses and may hold spaces and parentheses of its own.
    void processStartTicks_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("ticks");
        // Everything after the command name, starting at field 3. The start time is therefore the
        // 20th value here, 1234567.
        const QByteArray rest = " S 1 4242 4242 0 -1 4194560 3000 0 0 0 12 3 0 0 20 0 9 0 1234567 500000000 9000 "
                                "18446744073709551615 1 1 0 0 0 0 0 4096 0 0 0 0 17 3 0 0 0 0 0\n";
        QTest::newRow("plain name") << QByteArray("4242 (brisvane)") + rest << qint64(1234567);
        // Fields must be counted from the last closing parenthesis. Counting from the first would
        // take "c)" as field 3, shift the rest by one and return 0.
        QTest::newRow("name with spaces and parentheses") << QByteArray("4242 (a (b) c)") + rest << qint64(1234567);
        // Too few fields must give no value, which the test turns into -1 so that one column
        // covers both outcomes.
        QTest::newRow("cut short") << QByteArray("4242 (brisvane) S 1 4242") << qint64(-1);
        QTest::newRow("no name") << QByteArray("garbage") << qint64(-1);
    }
    void processStartTicks()
    {
        QFETCH(QByteArray, line);
        QFETCH(qint64, ticks);
        QCOMPARE(StartupTrace::startTicksOf(line).value_or(-1), ticks);
        // This process started a moment ago, not before the machine did.
        const auto sinceStart = StartupTrace::msSinceProcessStart();
        // The value is optional, so its presence is checked before it is read. The upper bound of
        // ten minutes, in milliseconds, leaves room for a slow run while still catching a time
        // counted from boot on a machine that has been up longer.
        QVERIFY(sinceStart && *sinceStart >= 0 && *sinceStart < 10 * 60 * 1000);
    }
};

// Starts a QCoreApplication only, so the tests run without a display; a case that opens a window
// would need another main.
QTEST_GUILESS_MAIN(ShellRulesTest)
#include "tst_shell_rules.moc"
