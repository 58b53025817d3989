// The calendar pop-up button and the colour swatch, over calendars of an in-memory store.
#include "ModelCoreFixture.h"
#include "support/ViewHarness.h"

#include "calendars/views/CalendarPickerModel.h"
#include "calendars/views/CalendarSwatch.h"
#include "support/ModelTesters.h"

#include <QPainter>
#include <QtQml/qqmlextensionplugin.h>

// Checks the calendar combo box and the colour swatch by what they show: pixels of a painted
// image, and properties read by name from the loaded QML item. init() gives each test function a
// new harness whose store holds its default calendar and three more. The combo tests pass the
// model's calendars to a CalendarPickerModel, which EventCalendarPicker.qml receives as its
// `calendars` property. Selections go in through the picker and choices come back through the
// combo's `activated` signal, so both directions are tested without opening the pop-up.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Paints without a window or scene. The image starts fully transparent, so a pixel with alpha 0
// afterwards is one the swatch did not cover.
QImage painted(CalendarSwatch &swatch)
{
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    swatch.paint(&painter);
    return image;
}

// Goes through the meta-object because the control is known here just as a QObject. A textAt()
// call that fails leaves its entry empty, so the comparison with the expected titles fails too.
QStringList itemTexts(QObject *combo)
{
    QStringList out;
    const int count = combo->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QString text;
        QMetaObject::invokeMethod(combo, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i));
        out << text;
    }
    return out;
}

} // namespace

class CalendarPickerViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        StoreCalendar work = calendarNamed(QStringLiteral("work"), QStringLiteral("Work"));
        work.color = CalendarColor{0.2, 0.6, 0.4, 1};
        m_h->memory.putCalendar(work);
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("team-a"), QStringLiteral("Team")));
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("team-b"), QStringLiteral("Team")));
        // Made last, so that the start-up tasks, which make() waits for, run with access granted
        // and the calendars in place.
        m_h->make();
    }

    void cleanup() { m_h.reset(); }

    void swatchFillsARoundedSquare_data()
    {
        QTest::addColumn<QColor>("given");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("calendar colour") << QColor::fromRgbF(0.2f, 0.6f, 0.4f) << QColor::fromRgbF(0.2f, 0.6f, 0.4f);
        // A calendar without a colour shows system blue.
        QTest::newRow("no colour") << QColor() << CalendarDisplayColor::systemBlue().color();
    }

    void swatchFillsARoundedSquare()
    {
        QFETCH(QColor, given);
        QFETCH(QColor, drawn);
        CalendarSwatch swatch;
        QCOMPARE(QSizeF(swatch.implicitWidth(), swatch.implicitHeight()), QSizeF(12, 12));
        swatch.setColor(given);
        const QImage image = painted(swatch);
        const QColor centre = image.pixelColor(6, 6);
        // One step of tolerance per channel absorbs rounding: 0.6 is 153 of 255, so a green of 152
        // to 154 passes.
        QVERIFY2(qAbs(centre.red() - drawn.red()) <= 1 && qAbs(centre.green() - drawn.green()) <= 1 &&
                     qAbs(centre.blue() - drawn.blue()) <= 1,
                 qPrintable(centre.name()));
        // Inset by half a point with corners of radius 3: the very corner stays clear.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(11, 11).alpha(), 0);
        // Halfway along the top edge, clear of the corners, the half-point inset leaves row 0
        // partly covered, so just some alpha is asked for.
        QCOMPARE(image.pixelColor(6, 0).alpha() > 0, true);
    }

    void offersEveryCalendarAndWritesTheChosenIdentifier()
    {
        const std::vector<StoreCalendar> calendars = m_h->model().eventCalendars();
        CalendarPickerModel picker;
        testModel(&picker);
        picker.setCalendars(calendars);
        picker.setSelection(QStringLiteral("work"));
        ViewHarness view;
        QQuickItem *combo = view.load(QStringLiteral("EventCalendarPicker.qml"),
                                      {{QStringLiteral("calendars"), QVariant::fromValue(&picker)}}, QSize(240, 40));
        QVERIFY(combo);
        // In the given order, not grouped; two calendars of one title are two items.
        QCOMPARE(itemTexts(combo), (QStringList{"Calendar", "Team", "Team", "Work"}));
        QCOMPARE(combo->property("displayText").toString(), QStringLiteral("Work"));
        QCOMPARE(combo->property("currentIndex").toInt(), 3);
        QVERIFY(combo->isEnabled());
        QCOMPARE(picker.selectedColor(), QColor::fromRgbF(0.2f, 0.6f, 0.4f));

        // Choosing the second "Team" writes its own identifier.
        QSignalSpy written(&picker, &CalendarPickerModel::selectionChanged);
        // Emits the signal a user's pick would emit, which does not move the combo by itself;
        // index 2 below shows that it followed the choice. Which "Team" sits at 2 is taken from
        // the model's list, not assumed.
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 2));
        QCOMPARE(written.size(), 1);
        QCOMPARE(picker.selection(), calendars.at(2).calendarIdentifier);
        QCOMPARE(combo->property("currentIndex").toInt(), 2);

        // A selection that names none of them selects nothing and writes nothing back.
        picker.setSelection(QStringLiteral("gone"));
        QCOMPARE(combo->property("currentIndex").toInt(), -1);
        QCOMPARE(combo->property("displayText").toString(), QString());
        QCOMPARE(picker.selection(), QStringLiteral("gone"));
        // Choosing nothing changes nothing.
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, -1));
        QCOMPARE(picker.selection(), QStringLiteral("gone"));
    }

    void enabledOnlyWithCalendarsInAnEnabledView()
    {
        CalendarPickerModel picker;
        testModel(&picker);
        ViewHarness view;
        QQuickItem *combo = view.load(QStringLiteral("EventCalendarPicker.qml"),
                                      {{QStringLiteral("calendars"), QVariant::fromValue(&picker)}}, QSize(240, 40));
        QVERIFY(combo);
        QCOMPARE(combo->property("count").toInt(), 0);
        QVERIFY(!combo->isEnabled());
        // Set after loading, so the combo has to react to the change and not just to the list it
        // started with.
        picker.setCalendars(m_h->model().writableCalendars());
        QVERIFY(combo->isEnabled());
        // A disabled surrounding view disables it even with calendars.
        view.window().contentItem()->setEnabled(false);
        // An item's isEnabled() is false as soon as an ancestor is disabled, though the picker
        // still holds its calendars.
        QVERIFY(!combo->isEnabled());
    }
};

QTEST_MAIN(CalendarPickerViewTest)
#include "tst_calendar_picker_view.moc"
