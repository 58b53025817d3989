// What the settings panel carries over its pages, west of UTC: Ctrl+, on the Year tab, "Add
// start point" opens the sheet over the panel, and the era it adds shows its year on the day
// selected in the main window; the view's naming flag opens the preset-name alert.
#include "RootFixture.h"

#include "app/shell/BrisvaneApplication.h"
#include "core/DayKeys.h"
#include "support/QuickItems.h"
#include "support/TabWalk.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Drives the settings panel through the running application with mouse and keyboard, and compares
// what it shows with what the root's year count and background models hold. init() opens the main
// window on a new harness and waits for it to go idle; openPanel() then presses the shortcut there
// and finds the panel among the top-level windows. The helpers look items up by object name inside
// that panel, so they work only after openPanel(). cleanup() takes everything down after each
// test, so customised eras and presets do not carry over.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class SettingsSheetsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootHarness> m_h;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<BrisvaneApplication> m_app;
    QQuickWindow *m_window = nullptr;
    QQuickWindow *m_panel = nullptr;

    BrisvaneRootModel &root() const { return *m_app->rootOf(m_window); }

    // Gives null when the name is not found or belongs to something that is not an item.
    QQuickItem *item(const QString &name) { return qobject_cast<QQuickItem *>(firstNamed(m_panel->contentItem(), name)); }
    QString text(const QString &name)
    {
        QQuickItem *i = item(name);
        // The placeholder makes a failed comparison name the item that was not there, instead of
        // reading as an empty text.
        return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    void click(const QString &name)
    {
        // Waits for a frame so that items just shown or moved are laid out before the position is
        // worked out.
        waitForFrame(*m_panel);
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        // Clicks the item's centre, mapped to scene coordinates, which are the window coordinates
        // mouseClick expects.
        QTest::mouseClick(m_panel, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    bool sheetShown()
    {
        QQuickItem *sheet = item(QStringLiteral("addYearStartSheet"));
        // A sheet not created yet and one that is hidden both count as not shown.
        return sheet && sheet->isVisible();
    }

    static QQuickWindow *shownPanel()
    {
        // Visibility is tested as well as the name, because a closed window can stay in the list.
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w->objectName() == QLatin1String("settingsWindow") && w->isVisible())
                return qobject_cast<QQuickWindow *>(w);
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<RootHarness>();
        BrisvaneRootEnvironment base = m_h->environment();
        // Clears the harness's own way of making the settings window, so the application's panel
        // is the one that opens.
        base.makeSettingsWindow = {};
        m_engine = std::make_unique<QQmlEngine>();
        m_app = std::make_unique<BrisvaneApplication>(*m_engine, base);
        m_window = m_app->openWindow();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY(root().model().idle());
    }

    // As a private slot this also runs as a test by itself, besides being called by the others.
    void openPanel()
    {
        QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        // The assignment inside the condition is intended: the lookup is repeated until a panel is
        // visible, and m_panel keeps the result.
        QTRY_VERIFY((m_panel = shownPanel()));
        QVERIFY(QTest::qWaitForWindowExposed(m_panel));
    }

    void cleanup()
    {
        // The application uses the engine and the harness's environment, so it is destroyed before
        // them.
        m_app.reset();
        m_engine.reset();
        m_h.reset();
        m_window = nullptr;
        m_panel = nullptr;
    }

    void addedStartPointShowsItsYearOnTheSelectedDay()
    {
        root().model().selectScheduleDay(utc::instant(2025, 7, 20));
        // Chosen before the panel opens, so it comes up on the Year tab without a click there.
        root().setSettingsTab(1);
        openPanel();
        QTRY_VERIFY(item(QStringLiteral("yearTab")));

        click(QStringLiteral("addStartPointButton"));
        QTRY_VERIFY(sheetShown());
        QQuickItem *sheet = item(QStringLiteral("addYearStartSheet"));
        // The add button stays disabled while the form is empty.
        QVERIFY(!item(QStringLiteral("addYearStart"))->isEnabled());
        // Values are set on the sheet's form object directly; only the buttons are clicked.
        QObject *form = sheet->property("form").value<QObject *>();
        form->setProperty("label", QStringLiteral("Landing"));
        form->setProperty("year", 1969);
        form->setProperty("month", 7);
        form->setProperty("day", 20);
        click(QStringLiteral("addYearStart"));

        QTRY_VERIFY(!sheetShown());
        QCOMPARE(root().yearCountModel().customEras().size(), 1);
        // UTC midnight of 20 July is the 19th here; the anniversary still counts.
        QTRY_COMPARE(text(QStringLiteral("selectedYearLabel")), QStringLiteral("Year 57"));
        // The start date opens year 1, so 20 July 2025, the 56th anniversary of 20 July 1969, is
        // the first day of year 57.
        QCOMPARE(text(QStringLiteral("customEraYear")), QStringLiteral("Year 57"));

        // The label follows the day selected in the main window.
        root().model().selectScheduleDay(utc::instant(2025, 7, 19));
        // One day before the anniversary only 55 years are complete, which makes it year 56.
        QTRY_COMPARE(text(QStringLiteral("selectedYearLabel")), QStringLiteral("Year 56"));

        // A cancelled sheet adds nothing and the next opens empty.
        click(QStringLiteral("addStartPointButton"));
        QTRY_VERIFY(sheetShown());
        item(QStringLiteral("addYearStartSheet"))
            ->property("form")
            .value<QObject *>()
            ->setProperty("label", QStringLiteral("Gone"));
        click(QStringLiteral("cancelYearStart"));
        QTRY_VERIFY(!sheetShown());
        click(QStringLiteral("addStartPointButton"));
        QTRY_VERIFY(sheetShown());
        QCOMPARE(text(QStringLiteral("yearStartName")), QString());
        QCOMPARE(root().yearCountModel().customEras().size(), 1);
    }

    void presetNameAlertFollowsTheView()
    {
        openPanel();
        // This object holds the naming flag and the typed name; the dialog opens and closes with
        // the flag.
        QObject *view = item(QStringLiteral("settingsFrame"))->property("view").value<QObject *>();
        QObject *dialog = firstNamed(m_panel->contentItem(), QStringLiteral("presetNameDialog"));
        QVERIFY(view && dialog);
        QVERIFY(!dialog->property("visible").toBool());

        view->setProperty("isNamingPreset", true);
        // In Qt Quick Controls opened turns true only after the enter transition, later than
        // visible, so the clicks below meet a dialog at rest.
        QTRY_VERIFY(dialog->property("opened").toBool());
        click(QStringLiteral("presetNameField"));
        for (const char c : {'D', 'u', 's', 'k'})
            QTest::keyClick(m_panel, c);
        // The typed text reaches the view before anything is saved; saving then clears it along
        // with the flag.
        QCOMPARE(view->property("presetName").toString(), QStringLiteral("Dusk"));
        click(QStringLiteral("savePresetName"));
        QTRY_VERIFY(!view->property("isNamingPreset").toBool());
        QCOMPARE(view->property("presetName").toString(), QString());
        QCOMPARE(root().backgroundModel().customPresets().size(), 1);
        QCOMPARE(root().backgroundModel().customPresets().constFirst().name, QStringLiteral("Dusk"));

        // Opened again by the view, it starts from the view's name.
        view->setProperty("presetName", QString());
        view->setProperty("isNamingPreset", true);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(item(QStringLiteral("presetNameField"))->property("text").toString(), QString());
        click(QStringLiteral("cancelPresetName"));
        QTRY_VERIFY(!view->property("isNamingPreset").toBool());
        // Still the one preset saved above: cancelling adds none.
        QCOMPARE(root().backgroundModel().customPresets().size(), 1);
    }

    // Each opening of the alert starts in its name field, ringed, wherever the last one left
    // the keyboard.
    void presetNameAlertStartsInItsField()
    {
        openPanel();
        // Key focus and its ring depend on the window being active, so this comes before the first
        // alert.
        m_panel->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_panel));
        QObject *view = item(QStringLiteral("settingsFrame"))->property("view").value<QObject *>();
        QObject *dialog = firstNamed(m_panel->contentItem(), QStringLiteral("presetNameDialog"));
        QVERIFY(view && dialog);
        const auto ask = [&] {
            view->setProperty("isNamingPreset", true);
            QTRY_VERIFY(dialog->property("opened").toBool());
            // startFault describes what is wrong, so an empty string means the alert began in the
            // name field.
            QTRY_COMPARE(startFault(*m_panel, QStringLiteral("presetNameField")), QString());
        };
        ask();
        // Moves the focus to the cancel button before closing, so the second ask() shows that it
        // returns to the field.
        QTest::keyClick(m_panel, Qt::Key_Tab);
        QCOMPARE(focusedControl(*m_panel)->objectName(), QStringLiteral("cancelPresetName"));
        QCOMPARE(focusRingFault(*m_panel), QString());
        QTest::keyClick(m_panel, Qt::Key_Escape);
        QTRY_VERIFY(!view->property("isNamingPreset").toBool());

        ask();
        for (const char c : {'D', 'u', 's', 'k'})
            QTest::keyClick(m_panel, c);
        QCOMPARE(view->property("presetName").toString(), QStringLiteral("Dusk"));
        QTest::keyClick(m_panel, Qt::Key_Escape);
        QTRY_VERIFY(!view->property("isNamingPreset").toBool());
        // Escape drops the name typed so far instead of saving it.
        QVERIFY(root().backgroundModel().customPresets().isEmpty());
    }
};

QTEST_MAIN(SettingsSheetsTest)
#include "tst_settings_sheets.moc"
