/*
 * Exercises the sheet that adds a year start point and the page that shows the year count, both
 * loaded from QML over a real YearCountModel. Input goes in as clicks and typing or straight into
 * the sheet's form object, and the results are read from item texts, QML signals and the model.
 * Sheet and page have only the model in common, so an era added in one reaches the other through
 * it. Each test calls freshModel() before it loads a view.
 */
#include "preferences/YearCountModel.h"
#include "support/ViewHarness.h"

#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
using brisvane::testing::ViewHarness;

// Runs in New York: the calendar's selected day is UTC midnight, the evening before here.
class TestSettingsYearViews : public QObject
{
    Q_OBJECT

private:
    // Holds the settings files of all the tests here and is removed with the class. It is declared
    // first and so outlives the defaults and the model.
    QTemporaryDir m_dir;
    int m_count = 0;
    // Declared ahead of the model that is built on it, so that it is destroyed after the model.
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<YearCountModel> m_model;

    // Replaces the model and its defaults, with a new file name on each call, so every test begins
    // without stored eras. References from an earlier call are dead afterwards.
    YearCountModel &freshModel()
    {
        // The old model goes before the defaults it was built on are replaced.
        m_model.reset();
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("d%1.json").arg(++m_count)));
        m_model = std::make_unique<YearCountModel>(*m_defaults);
        return *m_model;
    }

    // The object behind the sheet's fields. Tests read from it what the fields wrote, or set its
    // properties directly. It is null if the root has no such property.
    static QObject *form(ViewHarness &view) { return view.root()->property("form").value<QObject *>(); }

    // Types a whole value into an editable field or spin box, as the user would.
    static void retype(ViewHarness &view, QQuickItem *field, const QString &text)
    {
        // The click gives the field focus, Ctrl+A selects the old text so that typing replaces it,
        // and Tab moves focus away so that a spin box commits its value. Without the Tab the form
        // could still hold the old number.
        view.click(field);
        view.key(Qt::Key_A, Qt::ControlModifier);
        view.type(text);
        view.key(Qt::Key_Tab);
    }

private slots:
    void addingAStartPointShowsItsYearOnTheSelectedDay()
    {
        YearCountModel &model = freshModel();
        ViewHarness sheet(QStringLiteral("settings/views/"));
        QVERIFY(sheet.load(QStringLiteral("AddYearStartSheet.qml"),
                           {{QStringLiteral("yearCountModel"), QVariant::fromValue<QObject *>(&model)}}, QSize(440, 500)));
        // An untouched sheet has a blank name, so it starts with the hint showing and the add
        // button disabled.
        QCOMPARE(sheet.text(QStringLiteral("yearStartHint")), QStringLiteral("Give the start point a name."));
        QVERIFY(!sheet.enabled(QStringLiteral("addYearStart")));

        // The spaces are deliberate: the stored label is compared with the trimmed "Landing"
        // below.
        retype(sheet, sheet.item(QStringLiteral("yearStartName")), QStringLiteral(" Landing "));
        retype(sheet, sheet.item(QStringLiteral("yearStartYear")), QStringLiteral("1969"));
        retype(sheet, sheet.item(QStringLiteral("yearStartMonth")), QStringLiteral("7"));
        retype(sheet, sheet.item(QStringLiteral("yearStartDay")), QStringLiteral("20"));
        QCOMPARE(form(sheet)->property("year").toInt(), 1969);
        QCOMPARE(sheet.text(QStringLiteral("yearStartHint")), QString());
        QVERIFY(sheet.enabled(QStringLiteral("addYearStart")));

        // dismiss() is declared in QML and has no C++ member to point to, hence the string form.
        // The spy must exist before the click or it would miss the signal.
        QSignalSpy dismissed(sheet.root(), SIGNAL(dismiss()));
        sheet.click(sheet.item(QStringLiteral("addYearStart")));
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(model.customEras().size(), 1);
        const YearCountEra added = model.customEras().constFirst();
        QCOMPARE(added.label, QStringLiteral("Landing"));
        // Adding an era also selects it, so the page loaded next shows it without a further
        // choice.
        QCOMPARE(model.selectedID(), added.id);
        // The test never touches the rollover, so this checks the sheet's default.
        QCOMPARE(added.rollover, YearCountRollover::anniversary);

        ViewHarness tab(QStringLiteral("settings/views/"));
        QVERIFY(tab.load(QStringLiteral("YearCountPage.qml"),
                         {{QStringLiteral("yearCountModel"), QVariant::fromValue<QObject *>(&model)},
                          {QStringLiteral("selectedDayKey"), QStringLiteral("2025-07-20")}},
                         QSize(600, 560)));
        // The anniversary itself counts the new year, though its UTC midnight is 19 July here.
        QCOMPARE(tab.text(QStringLiteral("selectedYearLabel")), QStringLiteral("Year 57"));
        QCOMPARE(tab.text(QStringLiteral("customEraLabel")), QStringLiteral("Landing"));
        QCOMPARE(tab.text(QStringLiteral("customEraYear")), QStringLiteral("Year 57"));
        QCOMPARE(tab.item(QStringLiteral("yearCountPicker"))->property("currentText").toString(), QStringLiteral("Landing"));

        // Changing the property on the loaded page must refresh both labels. On 19 July one day is
        // missing, so 55 full years plus 1 give 56.
        tab.root()->setProperty("selectedDayKey", QStringLiteral("2025-07-19"));
        QCOMPARE(tab.text(QStringLiteral("selectedYearLabel")), QStringLiteral("Year 56"));
        QCOMPARE(tab.text(QStringLiteral("customEraYear")), QStringLiteral("Year 56"));
    }

    void addIsHeldBackWithAHintForEachLimit_data()
    {
        // Names the form property to change. The value column is a QVariant because the rows hold
        // both text and numbers.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("hint");
        QTest::newRow("blank name") << "label" << QVariant(QStringLiteral(" \n ")) << "Give the start point a name.";
        QTest::newRow("long name") << "label" << QVariant(QString(101, QLatin1Char('n')))
                                   << "The name can have at most 100 characters.";
        QTest::newRow("early year") << "year" << QVariant(-5001) << "The year must be between -5000 and 5000.";
        QTest::newRow("late year") << "year" << QVariant(5001) << "The year must be between -5000 and 5000.";
        // Only the month is set by this row. The test has already put the day at 31, so April
        // makes the date impossible.
        QTest::newRow("31 April") << "month" << QVariant(4) << "That month has no such day.";
        QTest::newRow("long explanation") << "explanation" << QVariant(QString(2001, QLatin1Char('e')))
                                          << "The explanation can have at most 2000 characters.";
    }
    void addIsHeldBackWithAHintForEachLimit()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, hint);
        YearCountModel &model = freshModel();
        ViewHarness sheet(QStringLiteral("settings/views/"));
        QVERIFY(sheet.load(QStringLiteral("AddYearStartSheet.qml"),
                           {{QStringLiteral("yearCountModel"), QVariant::fromValue<QObject *>(&model)}}, QSize(440, 500)));
        QObject *draft = form(sheet);
        // Gives the form a name and day 31, and the enabled check then proves that this start is
        // valid. Whatever blocks adding afterwards must come from the one property the row
        // changes.
        draft->setProperty("label", QStringLiteral("Mine"));
        draft->setProperty("day", 31);
        QVERIFY(sheet.enabled(QStringLiteral("addYearStart")));

        draft->setProperty(field.toLatin1().constData(), value);
        QCOMPARE(sheet.text(QStringLiteral("yearStartHint")), hint);
        QVERIFY(!sheet.enabled(QStringLiteral("addYearStart")));
        // The keyboard way of adding is tried too. Nothing is checked right after it; the empty
        // era list at the end shows that it had no effect.
        sheet.key(Qt::Key_Return, Qt::ControlModifier);
        // Starts as true, so the check passes only if add() really returned false.
        bool added = true;
        QVERIFY(QMetaObject::invokeMethod(draft, "add", Q_RETURN_ARG(bool, added)));
        QVERIFY(!added);
        QVERIFY(model.customEras().isEmpty());
    }

    void cancelAddsNothing()
    {
        YearCountModel &model = freshModel();
        ViewHarness sheet(QStringLiteral("settings/views/"));
        QVERIFY(sheet.load(QStringLiteral("AddYearStartSheet.qml"),
                           {{QStringLiteral("yearCountModel"), QVariant::fromValue<QObject *>(&model)}}, QSize(440, 500)));
        // With a name filled in, the missing era is due to the cancelling and not to a blank form.
        retype(sheet, sheet.item(QStringLiteral("yearStartName")), QStringLiteral("Kept"));
        QSignalSpy dismissed(sheet.root(), SIGNAL(dismiss()));
        sheet.click(sheet.item(QStringLiteral("cancelYearStart")));
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(model.customEras().isEmpty());
    }

    void theTabFollowsTheModel()
    {
        YearCountModel &model = freshModel();
        ViewHarness tab(QStringLiteral("settings/views/"));
        QVERIFY(tab.load(QStringLiteral("YearCountPage.qml"),
                         {{QStringLiteral("yearCountModel"), QVariant::fromValue<QObject *>(&model)},
                          {QStringLiteral("selectedDayKey"), QStringLiteral("2025-03-11")}},
                         QSize(600, 560)));
        // Covid is the fresh selection; its anniversary is the selected day.
        QCOMPARE(tab.text(QStringLiteral("selectedYearLabel")), QStringLiteral("Year 6"));
        QVERIFY(!tab.shows(QStringLiteral("yearCustomSection")));

        QSignalSpy adding(tab.root(), SIGNAL(addStartPoint()));
        tab.click(tab.item(QStringLiteral("addStartPointButton")));
        // The button has only to emit the signal. The eras below are added through the model,
        // which tests that the page follows changes made elsewhere.
        QCOMPARE(adding.size(), 1);

        // Each successful addCustom() moves the selection to the new era. Second therefore ends up
        // selected, and its "Why" is the explanation shown.
        QVERIFY(model.addCustom(QStringLiteral("First"), 2000, 1, 1, QString(), YearCountRollover::januaryFirst, true));
        QVERIFY(
            model.addCustom(QStringLiteral("Second"), 2010, 1, 1, QStringLiteral("Why"), YearCountRollover::januaryFirst, true));
        // The rows are counted after the view has settled on the model's new list.
        tab.settle();
        QVERIFY(tab.shows(QStringLiteral("yearCustomSection")));
        QCOMPARE(testing::objectsNamed(tab.root(), QStringLiteral("customEraRow")).size(), 2);
        QCOMPARE(tab.text(QStringLiteral("selectedExplanation")), QStringLiteral("Why"));

        // Deleting the selected era falls back to Covid; deleting the last hides the section.
        const QList<QObject *> trash = testing::objectsNamed(tab.root(), QStringLiteral("deleteCustomEra"));
        // Index 1 is the button of Second, the selected era. First still exists, yet the selection
        // goes to Covid and not to the remaining custom era.
        tab.click(qobject_cast<QQuickItem *>(trash.at(1)));
        QCOMPARE(model.selectedID(), QStringLiteral("covid"));
        QCOMPARE(tab.text(QStringLiteral("selectedYearLabel")), QStringLiteral("Year 6"));
        // Only the row of First is left, so looking the button up by name now finds that one.
        tab.click(tab.item(QStringLiteral("deleteCustomEra")));
        QVERIFY(model.customEras().isEmpty());
        QVERIFY(!tab.shows(QStringLiteral("yearCustomSection")));

        // A selection that names no era shows Althing and no picker row.
        model.setSelectedID(QStringLiteral("gone"));
        // -1 is how a combo box says that no row is current.
        QCOMPARE(tab.item(QStringLiteral("yearCountPicker"))->property("currentIndex").toInt(), -1);
        // 11 March lies before the first day of summer, when Althing's year turns, so the label is
        // still 1095 and not 1096.
        QCOMPARE(tab.text(QStringLiteral("selectedYearLabel")), QStringLiteral("Year 1095"));
    }
};

// Loading Qt Quick views takes a GUI application, so this uses QTEST_MAIN where the rules tests
// use the guiless one.
QTEST_MAIN(TestSettingsYearViews)
#include "tst_settings_year_views.moc"
