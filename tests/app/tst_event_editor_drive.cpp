// The event card driven as a user drives it, in a real main window over the SQLite store, in
// Tokyo while the event is planned in Oslo: created from a double click in the schedule,
// reopened from the month grid, one occurrence moved, the later ones deleted.
#include "WindowFixture.h"

#include "calendars/EventSearch.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/placesearch/GazetteerPlaceSearch.h"

#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// Drives the event card with synthetic mouse and key events, then checks the stored events as well
// as the screen. One test function carries the whole run and its stages depend on each other: the
// series saved first is the one reopened, moved and cut short later. The helpers find items by
// object name, scroll them into view, click their centre and wait for the state the action should
// bring, because the interface may react some event loop turns later. After each save or deletion
// the occurrences are read back from the store in order of start, so that an index means a known
// date.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

// A step of the drive: a failed check inside it ends the test there.
#define STEP(call)                                        \
    call;                                                 \
    if (QTest::currentTestFailed()) {                     \
        qWarning("the step at line %d failed", __LINE__); \
        return;                                           \
    }                                                     \
    do {                                                  \
    } while (false)

namespace {

// Every item under `from`, drawn children first.
void collectItems(QQuickItem *from, QList<QQuickItem *> &out)
{
    // Follows the visual tree through childItems() rather than QObject children, and puts each
    // item in the list before its own descendants.
    for (QQuickItem *child : from->childItems()) {
        out << child;
        collectItems(child, out);
    }
}

Instant oslo(int year, int month, int day, int hour, int minute = 0)
{
    // Oslo is two hours ahead of UTC in summer, so 10:00 on 11 June becomes 08:00 UTC, whatever
    // the machine's own zone.
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Oslo")));
}

} // namespace

class EventEditorDriveTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The harness holds a plain pointer to this store, so the store is declared first: members are
    // destroyed in reverse order and the window goes before it.
    std::unique_ptr<SqliteCalendarStore> m_store;
    std::unique_ptr<WindowHarness> m_w;

    QQuickItem *item(const QString &name, QQuickItem *within = nullptr)
    {
        // A null `within` means the whole window. A nested call such as item("hour",
        // item("startsPicker")) therefore needs its row to exist, or the search would take the
        // first "hour" anywhere.
        return qobject_cast<QQuickItem *>(firstNamed(within ? within : m_w->window().contentItem(), name));
    }
    // Looked up again at each call, so no pointer is kept from one opening of the card to the
    // next.
    QQuickItem *card() { return item(QStringLiteral("eventEditorCard")); }
    QQuickItem *visibleNamed(const QString &name)
    {
        // For names that several items share at once: the first visible one is taken, while item()
        // takes the first match even if it is hidden.
        for (QObject *o : objectsNamed(m_w->window().contentItem(), name))
            if (auto *i = qobject_cast<QQuickItem *>(o); i && i->isVisible())
                return i;
        return nullptr;
    }
    // Accepts null, so it can be polled with a fresh lookup until the item exists. An item without
    // a window is in no scene and does not count as shown.
    bool shows(QQuickItem *i) { return i && i->isVisible() && i->window(); }

    void clickItem(QQuickItem *target, Qt::KeyboardModifiers modifiers = {})
    {
        // QVERIFY returns from this helper alone, not from the test that called it. That is why
        // the test wraps its helper calls in STEP.
        QVERIFY(target);
        // Scrolling moves the target, so it has to come before the scene rectangle is read for the
        // click.
        reveal(target);
        QTest::mouseClick(&m_w->window(), Qt::LeftButton, modifiers, m_w->sceneRect(target).center().toPoint());
    }
    void type(const QString &text)
    {
        // Each character goes through Latin-1 to become a key click, so the text passed here must
        // stay within that range.
        for (const QChar c : text)
            QTest::keyClick(&m_w->window(), c.toLatin1());
    }
    // Clicks into a field and replaces its text.
    void retype(QQuickItem *field, const QString &text)
    {
        clickItem(field);
        QTRY_VERIFY(field->hasActiveFocus() || field->property("activeFocus").toBool());
        // The keys go to whatever has the focus, hence the wait before this. Selecting all makes
        // the first typed character replace the old text.
        m_w->key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    // A spin field of a date-and-time row: typed, then confirmed with Return.
    void setSpin(const QString &row, const QString &field, int value)
    {
        // The rows for start and end use the same field names, "hour" and "minute", so the field
        // is searched for inside its row.
        QQuickItem *spin = item(field, item(row));
        QVERIFY2(spin, qPrintable(row + QLatin1Char('/') + field));
        retype(spin, QString::number(value));
        // The typed text is committed by Return, and the number is then read back from the spin's
        // value rather than from its text.
        m_w->key(Qt::Key_Return);
        QTRY_COMPARE(spin->property("value").toInt(), value);
    }
    // Opens a titled picker of the card and clicks the option with that text.
    void pick(const QString &picker, const QString &option)
    {
        QQuickItem *box = item(QStringLiteral("pickerBox"), item(picker));
        QVERIFY2(box, qPrintable(picker));
        clickItem(box);
        QObject *popup = box->property("popup").value<QObject *>();
        QTRY_VERIFY(popup && popup->property("opened").toBool());
        // The options are looked for under the popup's own content item, so text elsewhere on the
        // card cannot match.
        QQuickItem *list = popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *choice = nullptr;
        // The lambda runs again at each retry, since the options may appear only after the popup
        // has opened. It collects afresh each time, and with several visible matches the last one
        // is kept.
        QTRY_VERIFY([&] {
            QList<QQuickItem *> all;
            collectItems(list, all);
            for (QQuickItem *d : all)
                if (d->inherits("QQuickAbstractButton") && d->property("text").toString() == option && d->isVisible())
                    choice = d;
            return choice != nullptr;
        }());
        clickItem(choice);
        // Waits until the popup is gone, so that the next click reaches the card and not a popup
        // still closing.
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTRY_COMPARE(item(picker)->property("currentText").toString(), option);
    }

    // The occurrences of the whole summer, by start.
    std::vector<StoreEvent> stored()
    {
        // The range from May to September leaves room on both sides of the series, which runs from
        // 11 June to 14 July, so a stray occurrence in those months would change the count.
        auto events = m_store->events(utc::instant(2025, 5, 1), utc::instant(2025, 9, 1));
        // The test picks occurrences by index, for example events[1] for Monday 16 June, and that
        // holds only in this order.
        std::sort(events.begin(), events.end(), [](const StoreEvent &a, const StoreEvent &b) { return a.start < b.start; });
        return events;
    }

    // Scrolls the schedule, as a user would, until the item is in view.
    void reveal(QQuickItem *target)
    {
        // Walks up to the nearest enclosing flickable. An item outside any flickable needs no
        // scrolling and is left where it is.
        QQuickItem *flick = target->parentItem();
        while (flick && !flick->inherits("QQuickFlickable"))
            flick = flick->parentItem();
        if (!flick)
            return;
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        const QRectF at = target->mapRectToItem(content, QRectF(0, 0, target->width(), target->height()));
        const double top = flick->property("contentY").toDouble();
        // Scrolls only if the item sticks out above or below the view, and leaves 40 pixels over
        // it. With contentY at 0 and a height of 400, an item at 500 moves the view to 460; one
        // near the top stops at 0 instead of going negative.
        if (at.top() < top || at.bottom() > top + flick->height())
            flick->setProperty("contentY", std::max(0.0, at.top() - 40));
        m_w->settle();
    }

    // A day picked in a date-and-time row's date picker.
    void pickDay(const QString &row, const QString &isoDay)
    {
        QQuickItem *field = item(QStringLiteral("day"), item(row));
        QVERIFY(field);
        clickItem(field);
        QTRY_VERIFY(field->property("opened").toBool());
        QQuickItem *cell = nullptr;
        // Every date picker has its month; the one that is open shows.
        QTRY_VERIFY((cell = visibleNamed(QStringLiteral("datePickerDay ") + isoDay)));
        clickItem(cell);
        // Picking a day must close no more than the date picker: the card has to be still there
        // for the next step.
        QTRY_COMPARE(card()->property("visible").toBool(), true);
    }

    // From the month grid: a click on the day opens its schedule, a click on the occurrence's
    // block the card.
    void openFromTheMonth(const QString &dayKey, const StoreEvent &occurrence)
    {
        m_w->click(QStringLiteral("surface-Month"));
        QTRY_VERIFY(shows(item(QStringLiteral("cell-") + dayKey)));
        clickItem(item(QStringLiteral("cell-") + dayKey));
        QTRY_VERIFY(m_w->shows(QStringLiteral("dayView")));
        // The block's name is built from the occurrence's start, so the occurrence must be as the
        // store has it now. After a move, one read earlier would name a block that no longer
        // exists.
        const QString name =
            QStringLiteral("eventBlock-") + EventSearch::occurrenceID(occurrence.eventIdentifier, occurrence.start);
        QTRY_VERIFY(shows(item(name)));
        reveal(item(name));
        clickItem(item(name));
        QTRY_VERIFY(shows(card()));
    }

private Q_SLOTS:
    void init()
    {
        // The database file lies in a directory owned by the test object, so it outlives
        // cleanup(): a further test function would find the events of the one before.
        auto opened = SqliteCalendarStore::open(m_dir.filePath(QStringLiteral("calendar.sqlite")));
        QVERIFY(opened.ok());
        m_store = std::move(opened).value();
        QVERIFY(m_store->requestFullAccess(EntityType::event).result().granted);
        m_w = std::make_unique<WindowHarness>();
        // Store, clock and place search are handed to the harness before open() puts up the
        // window. The fixed clock keeps the dates in the test valid on whatever day it runs.
        m_w->h.calendarStore = m_store.get();
        m_w->h.now = utc::instant(2025, 6, 10, 3); // Tuesday noon in Tokyo
        m_w->h.makePlaceSearch = [] {
            return std::make_shared<GazetteerPlaceSearch>(QStringLiteral(BRISVANE_FIXTURE_GAZETTEER));
        };
        QVERIFY(m_w->open());
    }
    void cleanup()
    {
        // The window goes first because it still points to the store.
        m_w.reset();
        m_store.reset();
    }

    void createReopenMoveAndDelete()
    {
        // A double click on empty time in the schedule, then the day: Wednesday 11 June.
        m_w->click(QStringLiteral("surface-Day"));
        QTRY_VERIFY(m_w->shows(QStringLiteral("dayView")));
        QQuickItem *column = item(QStringLiteral("timelineColumn-1"));
        QVERIFY(column);
        m_w->settle();
        // The middle of the column, 40 pixels above the window's lower edge. The exact time hit
        // does not matter, since day, hour and minute are all set below.
        const QPoint empty(qRound(m_w->sceneRect(column).center().x()), m_w->window().height() - 40);
        QTest::mouseDClick(&m_w->window(), Qt::LeftButton, {}, empty);
        QTRY_VERIFY(shows(card()));

        // The title, then the zone before the times, so the times are Oslo's.
        STEP(retype(item(QStringLiteral("eventTitleField")), QStringLiteral("Choir")));
        // This option brings up the field for the zone's name, which the next step types into.
        STEP(pick(QStringLiteral("zonePicker"), QStringLiteral("Choose time zone")));
        STEP(retype(item(QStringLiteral("zoneField")), QStringLiteral("Europe/Oslo")));
        STEP(pickDay(QStringLiteral("startsPicker"), QStringLiteral("2025-06-11")));
        STEP(pickDay(QStringLiteral("endsPicker"), QStringLiteral("2025-06-11")));
        STEP(setSpin(QStringLiteral("startsPicker"), QStringLiteral("hour"), 10));
        STEP(setSpin(QStringLiteral("startsPicker"), QStringLiteral("minute"), 0));
        STEP(setSpin(QStringLiteral("endsPicker"), QStringLiteral("hour"), 11));
        STEP(setSpin(QStringLiteral("endsPicker"), QStringLiteral("minute"), 30));

        // Weekly on Monday and Wednesday, ten times, an alert 15 minutes before.
        STEP(pick(QStringLiteral("repeatPicker"), QStringLiteral("Weekly")));
        // The new event's own weekday comes checked: Monday and Wednesday only.
        for (const QString day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}) {
            QQuickItem *box = item(QStringLiteral("weekday-") + day);
            QVERIFY(box);
            const bool wanted = day == QLatin1String("Mon") || day == QLatin1String("Wed");
            // A click toggles the box, so one that already has the wanted state is left alone.
            // Clicking Wednesday, which comes checked, would clear it.
            if (box->property("checked").toBool() != wanted) {
                STEP(clickItem(box));
                // The box is looked up again by name, so the check does not rely on the pointer
                // from before the click.
                QTRY_COMPARE(item(QStringLiteral("weekday-") + day)->property("checked").toBool(), wanted);
            }
        }
        STEP(pick(QStringLiteral("endPicker"), QStringLiteral("After occurrences")));
        STEP(retype(item(QStringLiteral("repeatCount")), QStringLiteral("10")));
        STEP(pick(QStringLiteral("alertPicker"), QStringLiteral("Set alerts")));
        QTRY_VERIFY(shows(item(QStringLiteral("alertRow"))));

        // A place from the suggestions: typed, the second row taken with the keys.
        STEP(retype(item(QStringLiteral("locationText")), QStringLiteral("os")));
        // Rows count from 0, so this is the second one. Waiting for it makes sure that two presses
        // of Down have a second row to reach.
        QTRY_VERIFY(visibleNamed(QStringLiteral("locationSuggestion-1")));
        const QString chosen =
            firstNamed(visibleNamed(QStringLiteral("locationSuggestion-1")), QStringLiteral("locationSuggestionTitle"))
                ->property("text")
                .toString();
        m_w->key(Qt::Key_Down);
        m_w->key(Qt::Key_Down);
        m_w->key(Qt::Key_Return);
        // Text in the field alone would not prove a choice: the draft must hold a selected place,
        // whose title is compared with the row and then with the field.
        QTRY_VERIFY(m_w->root().creation().addEventDraft()->selectedPlace.has_value());
        const QString place = m_w->root().creation().addEventDraft()->selectedPlace->title;
        QVERIFY2(place.contains(chosen), qPrintable(place));
        QTRY_COMPARE(item(QStringLiteral("locationText"))->property("text").toString(), place);

        STEP(retype(item(QStringLiteral("urlField")), QStringLiteral("https://choir.example.org/spring")));
        STEP(retype(item(QStringLiteral("notesField")), QStringLiteral("Bring the new scores")));
        // Control and Return save the card. The store is read only once the card is no longer
        // presented.
        m_w->key(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!m_w->root().creation().isPresented());

        auto events = stored();
        QCOMPARE(events.size(), std::size_t(10));
        const auto calendar = m_store->defaultCalendarForNewEvents();
        QVERIFY(calendar);
        // Ten dates alternating between Wednesday and Monday, starting with the event's own
        // Wednesday. Clocks in Oslo do not change in this span, so each start is 08:00 UTC.
        const QList<Instant> starts{oslo(2025, 6, 11, 10), oslo(2025, 6, 16, 10), oslo(2025, 6, 18, 10), oslo(2025, 6, 23, 10),
                                    oslo(2025, 6, 25, 10), oslo(2025, 6, 30, 10), oslo(2025, 7, 2, 10),  oslo(2025, 7, 7, 10),
                                    oslo(2025, 7, 9, 10),  oslo(2025, 7, 14, 10)};
        for (std::size_t i = 0; i < events.size(); ++i) {
            const StoreEvent &e = events[i];
            QCOMPARE(e.title, QStringLiteral("Choir"));
            // Compared in UTC, so a time taken as Tokyo's shows up: 10:00 there is 01:00 UTC,
            // seven hours before 10:00 in Oslo.
            QCOMPARE(toDateTime(e.start).toUTC(), toDateTime(starts.at(int(i))).toUTC());
            // 5400 seconds are the 90 minutes from 10:00 to 11:30.
            QCOMPARE(toDateTime(e.end).toUTC(), toDateTime(starts.at(int(i)) + Seconds(5400)).toUTC());
            QCOMPARE(e.timeZone, std::optional<QString>(QStringLiteral("Europe/Oslo")));
            QCOMPARE(e.calendarIdentifier, calendar->calendarIdentifier);
            QCOMPARE(e.notes, std::optional<QString>(QStringLiteral("Bring the new scores")));
            QCOMPARE(e.url, std::optional<QUrl>(QUrl(QStringLiteral("https://choir.example.org/spring"))));
            QCOMPARE(e.alarms.size(), std::size_t(1));
            // The offset is in seconds and negative before the start: 15 minutes are 900 seconds.
            // The test sets no figure itself, so this is also what a new alert row starts with.
            QCOMPARE(e.alarms.front().relativeOffset, -900.0);
            QCOMPARE(e.location, std::optional<QString>(place));
            QVERIFY(e.structuredLocation && e.structuredLocation->geoLocation);
        }

        // Reopened from the month grid on Monday 16 June, every field as saved.
        STEP(openFromTheMonth(QStringLiteral("2025-06-16"), events[1]));
        // Its popover is opaque to the edge: nothing behind shows round the card's outline.
        QCOMPARE(item(QStringLiteral("creationPopoverGround"))->property("color").value<QColor>().alpha(), 255);
        QCOMPARE(item(QStringLiteral("eventTitleField"))->property("text").toString(), QStringLiteral("Choir"));
        QCOMPARE(item(QStringLiteral("hour"), item(QStringLiteral("startsPicker")))->property("value").toInt(), 10);
        QCOMPARE(item(QStringLiteral("hour"), item(QStringLiteral("endsPicker")))->property("value").toInt(), 11);
        QCOMPARE(item(QStringLiteral("minute"), item(QStringLiteral("endsPicker")))->property("value").toInt(), 30);
        QCOMPARE(item(QStringLiteral("keptZone"))->property("text").toString(), QStringLiteral("Europe/Oslo"));
        QVERIFY(item(QStringLiteral("repeatSummary"))->property("text").toString().contains(QLatin1String("Monday")));
        QCOMPARE(item(QStringLiteral("keptAlert"))->property("text").toString(), QStringLiteral("15 minutes before"));
        QCOMPARE(item(QStringLiteral("urlField"))->property("text").toString(),
                 QStringLiteral("https://choir.example.org/spring"));
        QCOMPARE(item(QStringLiteral("notesField"))->property("text").toString(), QStringLiteral("Bring the new scores"));

        // Only this occurrence two hours later.
        STEP(setSpin(QStringLiteral("startsPicker"), QStringLiteral("hour"), 12));
        // The end's hour is typed too, so the result does not depend on what the card does with
        // the end when the start moves. The minute stays 30, which gives 13:30.
        STEP(setSpin(QStringLiteral("endsPicker"), QStringLiteral("hour"), 13));
        STEP(pick(QStringLiteral("scopePicker"), QStringLiteral("This event only")));
        m_w->key(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!m_w->root().creation().isPresented());
        events = stored();
        // Still ten: the moved occurrence takes the place of the old one and is not added beside
        // it. The next one, on 18 June, keeps its time.
        QCOMPARE(events.size(), std::size_t(10));
        QCOMPARE(events[1].start, oslo(2025, 6, 16, 12));
        QCOMPARE(events[1].end, oslo(2025, 6, 16, 13, 30));
        QCOMPARE(events[2].start, oslo(2025, 6, 18, 10));

        // Monday 23 June and everything after it deleted.
        STEP(openFromTheMonth(QStringLiteral("2025-06-23"), events[3]));
        STEP(clickItem(item(QStringLiteral("deleteButton"))));
        QTRY_VERIFY(shows(item(QStringLiteral("deleteChoice-1"))));
        // The text is checked before the click, because the row's number alone does not tell which
        // deletion it stands for.
        QCOMPARE(item(QStringLiteral("deleteChoice-1"))->property("text").toString(),
                 QStringLiteral("Delete this and future events"));
        STEP(clickItem(item(QStringLiteral("deleteChoice-1"))));
        QTRY_VERIFY(!m_w->root().creation().isPresented());
        events = stored();
        // Seven of the ten go, from 23 June on. The moved occurrence of 16 June stays with its new
        // time, so the cut does not undo the earlier change.
        QCOMPARE(events.size(), std::size_t(3));
        QCOMPARE(events[0].start, oslo(2025, 6, 11, 10));
        QCOMPARE(events[1].start, oslo(2025, 6, 16, 12));
        QCOMPARE(events[2].start, oslo(2025, 6, 18, 10));
    }
};

QTEST_MAIN(EventEditorDriveTest)
#include "tst_event_editor_drive.moc"
