// The advanced section drawn offscreen over its model.
#include "core/DayKeys.h"
#include "core/views/ThemeColors.h"
#include "editor/views/AdvancedFieldsModel.h"
#include "support/QuickItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <memory>

// The QML module is linked statically, so its plugin has to be imported by name; otherwise the
// linker may drop it and the module's types would not be registered with the engine.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

// Each test builds its scene with show() and then checks it from both sides: what is drawn,
// through items found by object name, and what is stored, through m_fields. The engine and the
// theme are shared by all tests, while the model, window and section are made anew by each show().
class AdvancedFieldsViewTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    ThemeColors m_theme;
    // Declared before the window and the section because members are destroyed in reverse order:
    // the section, whose bindings read this model, goes first.
    std::unique_ptr<AdvancedFieldsModel> m_fields;
    std::unique_ptr<QQuickWindow> m_window;
    // Owns the section. Putting it into the window sets a visual parent, which does not take over
    // ownership.
    std::unique_ptr<QQuickItem> m_root;

    // Returns false when the section cannot be loaded or created, or when the window is not
    // exposed in time. The QML errors go to the log, since the caller's QVERIFY would show just a
    // false.
    bool show(const AdvancedFieldsModel::Inputs &inputs)
    {
        // The old section goes before its window and model are replaced, as its bindings still
        // point at that model.
        m_root.reset();
        m_window = std::make_unique<QQuickWindow>();
        m_fields = std::make_unique<AdvancedFieldsModel>();
        // The inputs are in place before the section exists, so its first bindings already see the
        // test's values. Later changes go through m_fields and test the redraw instead.
        m_fields->setInputs(inputs);
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/editor/views/AdvancedEventFields.qml")));
        // Qt 6.4 crashes creating a component that failed to load.
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        // Both objects are handed over as initial properties, which are set before the bindings
        // run for the first time. Set afterwards, they would be null during that first evaluation.
        m_root.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("fields"), QVariant::fromValue(m_fields.get())},
                                                   {QStringLiteral("theme"), QVariant::fromValue(&m_theme)}})));
        if (!m_root) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        m_root->setParentItem(m_window->contentItem());
        m_root->setWidth(420);
        // The window is somewhat wider than the section and tall, to leave room for its rows; a
        // simulated click has to land inside the window.
        m_window->resize(440, 900);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    QObject *find(const QString &name) { return firstNamed(m_window->contentItem(), name); }

    // A missing item and a hidden one both give false, so a test need not know whether the QML
    // unloads a control or hides it. isVisible() also takes hidden ancestors into account.
    bool shows(const QString &name)
    {
        auto *item = qobject_cast<QQuickItem *>(find(name));
        return item && item->isVisible();
    }

    // The texts of the drawn objects of that name, top to bottom.
    QStringList shownTexts(const QString &name)
    {
        // Layouts settle their items when a frame is prepared, so positions and texts are read
        // after one. Without this wait, the sort could use stale y values.
        waitForFrame(*m_window);
        QList<std::pair<qreal, QString>> shown;
        for (QObject *o : objectsNamed(m_window->contentItem(), name))
            if (auto *item = qobject_cast<QQuickItem *>(o); item && item->isVisible())
                shown.append({item->mapToScene(QPointF()).y(), item->property("text").toString()});
        // The sort puts the texts in the order a reader sees, whatever the order of the object
        // tree. Being stable, it keeps the tree order for items at the same height.
        std::stable_sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList texts;
        for (const auto &entry : shown)
            texts << entry.second;
        return texts;
    }

    static AdvancedFieldsModel::Inputs editable()
    {
        AdvancedFieldsModel::Inputs inputs;
        inputs.startDate = utc::instant(2025, 6, 12, 8, 0);
        return inputs;
    }

private Q_SLOTS:
    // As the app does, so the section finds the module's views of other folders.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    // Runs after every test, also a failed one. The section goes before the window it is shown in;
    // the model stays until the next show() replaces it.
    void cleanup()
    {
        m_root.reset();
        m_window.reset();
    }

    // The inputs would bring up the scope and availability pickers in an editable section: an
    // existing, repeating event and a calendar with all availabilities. Read-only has to win over
    // all of that and leave text alone.
    void readOnlyShowsTheFourSummaries()
    {
        auto inputs = editable();
        inputs.isReadOnly = true;
        inputs.metadata.isRecurring = true;
        inputs.isExistingEvent = true;
        inputs.supportedAvailabilities = availabilityMask::all;
        QVERIFY(show(inputs));
        QCOMPARE(shownTexts("summaryLabel"), (QStringList{"Repeat", "Alerts", "Time zone", "Show as"}));
        QCOMPARE(shownTexts("summaryValue"),
                 (QStringList{"Occurrence of a repeating event", "None", "Floating local time", "Not specified"}));
        // The loop variable doubles as the failure message, so a failing run names the control
        // that was drawn.
        for (const char *control : {"repeatPicker", "alertPicker", "zonePicker", "availabilityPicker", "scopePicker",
                                    "organizerDivider", "inviteesTitle"})
            QVERIFY2(!shows(QLatin1String(control)), control);
    }

    // The organizer adds a fifth summary, and the invitees come below in the order of the
    // metadata, as shownTexts reads from top to bottom.
    void readOnlyWithOrganizerAndInvitees()
    {
        auto inputs = editable();
        inputs.isReadOnly = true;
        inputs.metadata.organizer = QStringLiteral("ada@example.org");
        inputs.metadata.attendees = {QStringLiteral("bo@example.org · Accepted"), QStringLiteral("cy@example.org · Pending")};
        QVERIFY(show(inputs));
        QCOMPARE(shownTexts("summaryLabel"), (QStringList{"Repeat", "Alerts", "Time zone", "Show as", "Organizer"}));
        QVERIFY(shows("organizerDivider"));
        QVERIFY(shows("inviteesTitle"));
        QCOMPARE(shownTexts("invitee"), inputs.metadata.attendees);
    }

    // The start, 12 June 2025, is a Thursday, yet no box is ticked: the section shows the stored
    // days, which are empty here, and does not fill in the start's own weekday.
    void weeklyShowsSevenUncheckedDays()
    {
        auto inputs = editable();
        inputs.edit.repeatChoice = RepeatChoice::weekly;
        QVERIFY(show(inputs));
        const QStringList days{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        QStringList shown;
        for (const QString &day : days) {
            auto *box = qobject_cast<QQuickItem *>(find(QStringLiteral("weekday-") + day));
            QVERIFY2(box && box->isVisible(), qPrintable(day));
            QVERIFY(!box->property("checked").toBool());
            shown << box->property("text").toString();
        }
        QCOMPARE(shown, days);

        // Ticking Sunday writes the store's 1, and the box stays ticked from the model.
        auto *sunday = qobject_cast<QQuickItem *>(find(QStringLiteral("weekday-Sun")));
        // The click position is computed from the box's geometry, so the layout has to be settled
        // first. Scene coordinates equal window coordinates, which is what mouseClick expects.
        waitForFrame(*m_window);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          sunday->mapToScene(QPointF(sunday->width() / 2, sunday->height() / 2)).toPoint());
        QTRY_COMPARE(m_fields->edit().repeatWeekdays, (std::set<int>{1}));
        QVERIFY(sunday->property("checked").toBool());
        // No summaries in an editable section other than "Show as" without a calendar.
        QCOMPARE(shownTexts("summaryLabel"), QStringList{"Show as"});
    }

    void monthlyStepperAndChoices()
    {
        auto inputs = editable();
        inputs.edit.repeatChoice = RepeatChoice::monthly;
        inputs.edit.repeatInterval = 3;
        inputs.edit.repeatEnd = RepeatEndChoice::afterCount;
        inputs.isExistingEvent = true;
        inputs.metadata.isRecurring = true;
        inputs.supportedAvailabilities = availabilityMask::busy | availabilityMask::free;
        QVERIFY(show(inputs));
        QCOMPARE(shownTexts("stepperLabel"), QStringList{"Every 3 month(s)"});
        // The interval is checked twice, as drawn text and as the stepper's own value, since the
        // two are separate bindings.
        QCOMPARE(find("intervalStepper")->property("value").toInt(), 3);
        QVERIFY(!shows("weekdayRow"));
        QCOMPARE(shownTexts("repeatCount"), QStringList{"10"});
        // Three entries: keeping the stored value, busy and free.
        QCOMPARE(find("availabilityPicker")->property("count").toInt(), 3);
        QVERIFY(!shows("availabilitySummary"));
        QVERIFY(shows("scopePicker"));
        QCOMPARE(find("scopePicker")->property("currentText").toString(), QStringLiteral("Choose events\u2026"));
        QCOMPARE(shownTexts("keptAlert"), QStringList{"None"});
        QCOMPARE(shownTexts("keptZone"), QStringList{"Floating local time"});

        // A new value from the card redraws.
        inputs.edit.repeatInterval = 999;
        // This goes to the model of the section already on screen, so the check fails if the label
        // was read once at creation and not bound.
        m_fields->setInputs(inputs);
        QCOMPARE(shownTexts("stepperLabel"), QStringList{"Every 999 month(s)"});
    }

    void zoneMenuFollowsTheTypedText()
    {
        auto inputs = editable();
        inputs.edit.timeZoneChoice = TimeZoneChoice::specific;
        inputs.edit.timeZoneIdentifier = QStringLiteral("Europe/Oslo");
        QVERIFY(show(inputs));
        QCOMPARE(shownTexts("zoneField"), QStringList{"Europe/Oslo"});
        QObject *menu = find("zoneMenu");
        QVERIFY(menu);
        const auto menuTexts = [menu] {
            QStringList texts;
            const int count = menu->property("count").toInt();
            for (int i = 0; i < count; ++i) {
                QQuickItem *item = nullptr;
                // itemAt is called by name through the meta-object, so the test needs no private
                // Qt header for the menu's type.
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
                texts << (item ? item->property("text").toString() : QStringLiteral("<none>"));
            }
            return texts;
        };
        // The current zone, a divider, the matches.
        QCOMPARE(menuTexts(), (QStringList{"Current: Europe/Oslo", "", "Europe/Oslo"}));
        m_fields->setZoneIdentifier(QStringLiteral("atlantis"));
        // Retried, because the menu may rebuild its entries after the model's signal. The current
        // zone and the divider stay even when nothing matches.
        QTRY_COMPARE(menuTexts(), (QStringList{"Current: Europe/Oslo", ""}));
        m_fields->setZoneIdentifier(QStringLiteral("america/new_y"));
        // Part of an id in lower case is enough: the match ignores case.
        QTRY_COMPARE(menuTexts(), (QStringList{"Current: Europe/Oslo", "", "America/New_York"}));
    }

    // The setters are called on the model rather than by mouse, so this covers the way from the
    // model to the drawn rows. The checks right after a change are retried until the rows have
    // followed.
    void alertRowsDrawTheirTiming()
    {
        QVERIFY(show(editable()));
        m_fields->setAlertChoice(2); // "Set alerts"
        QTRY_COMPARE(shownTexts("alertMinutes"), QStringList{"15"});
        QCOMPARE(shownTexts("alertMinutesCaption"), QStringList{"minutes before"});
        QVERIFY(shows("addAlert"));
        const QString id = m_fields->alertRows()->value(0, "alertId").toString();
        m_fields->setAlertTiming(id, 2); // "At date and time"
        QTRY_VERIFY(shows("alertDate"));
        QVERIFY(!shows("alertMinutes"));
        QCOMPARE(find("alertHour")->property("value").toInt(), 9); // 15 minutes before 10:00 in Oslo
        QCOMPARE(find("alertMinute")->property("value").toInt(), 45);
        m_fields->removeAlert(id);
        // The row's item has to be gone, not merely hidden. The add button stays without any rows,
        // because the choice is still to set alerts.
        QTRY_VERIFY(!find("alertRow"));
        QVERIFY(shows("addAlert"));
    }
};

QTEST_MAIN(AdvancedFieldsViewTest)
#include "tst_advanced_fields_view.moc"
