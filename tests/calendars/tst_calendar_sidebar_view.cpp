// The calendar sidebar over a model on an in-memory store: groups, visibility, access states
// and the details sheet.
#include "ModelCoreFixture.h"
#include "support/ViewHarness.h"

#include "calendars/views/CalendarSidebarModel.h"
#include "calendars/views/SidebarRows.h"
#include "support/ModelTesters.h"
#include "support/TabWalk.h"

#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>

// The QML module is linked in statically, and this macro references its plugin so that the linker
// keeps it and the types are registered before CalendarSidebar.qml is loaded.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Passing std::nullopt for the account stands for a calendar without a source title.
// sidebarGroups() files such a calendar under "Local".
StoreCalendar inAccount(const QString &id, const QString &title, std::optional<QString> account)
{
    StoreCalendar c = calendarNamed(id, title);
    c.sourceTitle = std::move(account);
    return c;
}

} // namespace

// Each view test runs in the same order: init() leaves an empty store without access, the test
// sets the access and puts in its calendars, show() builds the sidebar and its view on top, and
// shownRows() or a lookup by object name reads the result back from the live QML items. Calendars
// and access therefore belong before show(), except where a test changes them through the view
// itself.
class CalendarSidebarViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // Declared after the harness and before the view, so that destruction in reverse order takes
    // down the view first, then the sidebar it shows, then the model under both. cleanup() keeps
    // the same order.
    std::unique_ptr<CalendarSidebarModel> m_sidebar;
    std::unique_ptr<ViewHarness> m_view;

    // Builds the layers from the bottom up: the model, the sidebar pointed at it, then the view
    // pointed at the sidebar. The two-model check stands before setModel(), so a different count
    // ends the setup before any view exists.
    void show()
    {
        m_h->make();
        m_sidebar = std::make_unique<CalendarSidebarModel>();
        QCOMPARE(testModelsOf(m_sidebar.get()), 2);
        m_sidebar->setModel(&m_h->model());
        m_view = std::make_unique<ViewHarness>();
        // QML gets the sidebar as a plain pointer in an initial property and does not own it, so
        // m_sidebar has to outlive the loaded view.
        QVERIFY(m_view->load(QStringLiteral("CalendarSidebar.qml"),
                             {{QStringLiteral("sidebar"), QVariant::fromValue(m_sidebar.get())}}, QSize(220, 700)));
    }

    // The rows shown, top to bottom: account captions as "[title]", calendars by title.
    QStringList shownRows()
    {
        std::vector<QQuickItem *> rows;
        // A lambda held in auto cannot call itself by name, hence std::function. The walk also
        // descends into hidden items, but isVisible() is the effective visibility, so a row inside
        // a hidden parent is still left out.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            const QString name = at->objectName();
            if (at->isVisible() && (name.startsWith(QLatin1String("account-")) || name.startsWith(QLatin1String("calendar-"))))
                rows.push_back(at);
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(m_view->root());
        // childItems() follows stacking order, not the position on screen, and rows can have
        // different parents. Sorting by scene y gives the order a reader sees.
        std::sort(rows.begin(), rows.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        QStringList out;
        for (QQuickItem *row : rows)
            out << (row->property("isAccount").toBool() ? QStringLiteral("[%1]").arg(row->property("title").toString())
                                                        : row->property("title").toString());
        return out;
    }

    // Looks the row up by its object name, "calendar-" plus the identifier, so a calendar "h" is
    // found as "calendar-h". The pointer belongs to the view and is fetched anew where rows may
    // have changed.
    QQuickItem *row(const QString &identifier) { return m_view->item(QStringLiteral("calendar-") + identifier); }
    // A key that was never written reads as an empty list, so "nothing hidden yet" and "nothing
    // hidden any more" compare equal.
    QStringList hiddenEvents()
    {
        return m_h->defaults().stringList(BrisvaneModel::hiddenEventCalendarsKey).value_or(QStringList());
    }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        // Only the calendars of each test (the store lists them only with access).
        m_h->grantAll();
        // The harness may start with calendars of its own, which would add rows to the exact lists
        // compared below. Access to a type is withdrawn only after its calendars are gone, because
        // without access calendars() would have nothing to list and nothing would be removed.
        for (const auto type : {EntityType::event, EntityType::reminder}) {
            for (const StoreCalendar &c : m_h->memory.calendars(type))
                m_h->memory.removeCalendar(c.calendarIdentifier);
            m_h->memory.setAuthorizationStatus(type, AuthorizationStatus::notDetermined);
        }
    }

    // Runs after failed tests too, and after tests that never called show(). Resetting an empty
    // pointer does nothing, so the fixed order works in those cases as well.
    void cleanup()
    {
        m_view.reset();
        m_sidebar.reset();
        m_h.reset();
    }

    // Calls sidebarGroups() directly, with no store, model or view involved.
    void groupsByAccountInPlainCharacterOrder()
    {
        const std::vector<StoreCalendar> calendars{
            inAccount(QStringLiteral("a"), QStringLiteral("Alpha"), QStringLiteral("iCloud")),
            inAccount(QStringLiteral("b"), QStringLiteral("Beta"), QStringLiteral("Work")),
            inAccount(QStringLiteral("c"), QStringLiteral("Gamma"), QStringLiteral("Google")),
            inAccount(QStringLiteral("d"), QStringLiteral("Delta"), QStringLiteral("iCloud")),
            inAccount(QStringLiteral("e"), QStringLiteral("Here"), std::nullopt),
        };
        QStringList order;
        // Flattens each group to "account:title,title" so that the group order, the members and
        // their order are checked in one comparison. By character code G (71) comes before L (76),
        // W (87) and i (105), which puts "iCloud" last.
        for (const SidebarGroup &group : sidebarGroups(calendars)) {
            QStringList titles;
            for (const StoreCalendar &c : group.calendars)
                titles << c.title;
            order << group.accountTitle + QLatin1Char(':') + titles.join(QLatin1Char(','));
        }
        // Upper case before lower case; two accounts of one title are one group, in the given order.
        QCOMPARE(order, (QStringList{"Google:Gamma", "Local:Here", "Work:Beta", "iCloud:Alpha,Delta"}));
    }

    void showsTheGroupsAndTheReminderLists()
    {
        m_h->grantAll();
        // Put in as gamma, beta, Alpha but expected as Alpha, beta, gamma. sidebarGroups() keeps
        // the order it is given, so the rows inside an account are sorted outside that function.
        m_h->memory.putCalendar(inAccount(QStringLiteral("g"), QStringLiteral("gamma"), QStringLiteral("Work")));
        m_h->memory.putCalendar(inAccount(QStringLiteral("b"), QStringLiteral("beta"), QStringLiteral("Work")));
        m_h->memory.putCalendar(inAccount(QStringLiteral("a"), QStringLiteral("Alpha"), QStringLiteral("Work")));
        m_h->memory.putCalendar(inAccount(QStringLiteral("i"), QStringLiteral("Family"), QStringLiteral("iCloud")));
        // Only the items of this calendar are locked; the calendar itself is not immutable. It
        // shows the lock and still offers "Edit Calendar…".
        StoreCalendar readOnly = inAccount(QStringLiteral("h"), QStringLiteral("Holidays"), QStringLiteral("Google"));
        readOnly.allowsContentModifications = false;
        m_h->memory.putCalendar(readOnly);
        // Here the calendar itself is immutable too, so its menu can only offer "Calendar
        // Details…". Together with "Holidays" this tells the two flags apart.
        StoreCalendar immutable = inAccount(QStringLiteral("s"), QStringLiteral("Sports"), QStringLiteral("Google"));
        immutable.isImmutable = true;
        immutable.allowsContentModifications = false;
        m_h->memory.putCalendar(immutable);
        // The reminder list has no account caption in the expected rows: "Errands" follows the
        // last event calendar directly, below the divider.
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("r"), QStringLiteral("Errands"), EntityType::reminder));
        show();

        QCOMPARE(m_view->text(QStringLiteral("calendarsHeading")), QStringLiteral("Calendars"));
        QVERIFY(!m_view->shows(QStringLiteral("connectButton")));
        QCOMPARE(
            shownRows(),
            (QStringList{"[Google]", "Holidays", "Sports", "[Work]", "Alpha", "beta", "gamma", "[iCloud]", "Family", "Errands"}));
        QVERIFY(m_view->shows(QStringLiteral("remindersDivider")));
        QCOMPARE(m_view->text(QStringLiteral("remindersHeading")), QStringLiteral("Reminders"));

        // The lock follows the items, the menu title the calendar itself.
        QVERIFY(m_view->shows(QStringLiteral("lock"), row(QStringLiteral("h"))));
        QCOMPARE(row(QStringLiteral("h"))->property("menuTitle").toString(), QStringLiteral("Edit Calendar\u2026"));
        QCOMPARE(row(QStringLiteral("s"))->property("menuTitle").toString(), QStringLiteral("Calendar Details\u2026"));
        QVERIFY(!m_view->shows(QStringLiteral("lock"), row(QStringLiteral("a"))));
        QCOMPARE(row(QStringLiteral("r"))->property("menuTitle").toString(), QStringLiteral("Edit List\u2026"));
    }

    // A row reads left to right: the box, the swatch, the title and the lock, 7 apart and
    // none over another, with a long title or a short one.
    void aRowsPartsStandSevenApart_data()
    {
        // Only the title varies. The long one needs more width than the 220 wide view has, which
        // is when the parts are most likely to run into each other.
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << QStringLiteral("Holidays");
        QTest::newRow("two lines") << QStringLiteral("Public feed of the city council (read-only)");
    }
    void aRowsPartsStandSevenApart()
    {
        QFETCH(QString, title);
        m_h->grantAll();
        StoreCalendar feed = calendarNamed(QStringLiteral("feed"), title);
        // Without this flag the row has no lock, and the fourth part measured below would be
        // missing.
        feed.allowsContentModifications = false;
        m_h->memory.putCalendar(feed);
        show();
        // Geometry is read only after the view has settled, since positions taken in the middle of
        // a layout pass would not be the final ones.
        m_view->settle();
        QQuickItem *at = row(QStringLiteral("feed"));
        QVERIFY(at);
        QQuickItem *box = m_view->item(QStringLiteral("visibility"), at);
        QVERIFY(box);
        // Listed in reading order, since the loop below compares neighbours. The box is measured
        // by its indicator, the square that is drawn, because the control around it may have
        // padding that would distort the gap.
        const QList<QQuickItem *> parts{box->property("indicator").value<QQuickItem *>(),
                                        m_view->item(QStringLiteral("swatch"), at), m_view->item(QStringLiteral("title"), at),
                                        m_view->item(QStringLiteral("lock"), at)};
        // A part of zero width could satisfy the spacing without being seen, so presence and width
        // are checked first.
        for (QQuickItem *part : parts)
            QVERIFY(part && part->isVisible() && part->width() > 0);
        // The parts have different parents, so their own x values cannot be compared. Scene
        // coordinates give them one common origin.
        auto rect = [](QQuickItem *part) { return part->mapRectToScene(QRectF(0, 0, part->width(), part->height())); };
        QCOMPARE(rect(parts.first()).left(), at->mapToScene({}).x());
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QRectF before = rect(parts.at(i - 1));
            const QRectF part = rect(parts.at(i));
            // The gap is the left edge minus the right edge before it: a part ending at 40 needs
            // the next to start at 47. Half a pixel either way allows for fractional positions.
            QVERIFY2(qAbs(part.left() - before.right() - 7) < 0.5,
                     qPrintable(QStringLiteral("%1 starts at %2, the part before ends at %3")
                                    .arg(parts.at(i)->objectName())
                                    .arg(part.left())
                                    .arg(before.right())));
            // Side by side in one line, not stacked.
            QVERIFY(part.top() < before.bottom() && before.top() < part.bottom());
        }
        // The title's text stays within its own place.
        QQuickItem *text = parts.at(2);
        // Text can paint beyond its item. Without this check a long title could run over the lock
        // while the item edges still stood 7 apart.
        QVERIFY(text->property("contentWidth").toReal() <= text->width() + 0.5);
    }

    void aCheckboxHidesAndShowsItsCalendar()
    {
        m_h->grantAll();
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("work"), QStringLiteral("Work")));
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("home"), QStringLiteral("Home")));
        show();
        auto *box = m_view->item(QStringLiteral("visibility"), row(QStringLiteral("work")));
        QVERIFY(box && box->property("checked").toBool());

        // The same box pointer is used before and after the clicks, so toggling has to update the
        // row in place. Rebuilding the row would leave the pointer dangling.
        m_view->click(box);
        QCOMPARE(hiddenEvents(), QStringList{"work"});
        QVERIFY(!box->property("checked").toBool());
        m_view->click(m_view->item(QStringLiteral("visibility"), row(QStringLiteral("home"))));
        // "home" was hidden after "work" but is listed first, so the stored list is sorted and not
        // in click order.
        QCOMPARE(hiddenEvents(), (QStringList{"home", "work"}));

        m_view->click(box);
        QCOMPARE(hiddenEvents(), QStringList{"home"});
        QVERIFY(box->property("checked").toBool());
    }

    void withoutEventAccessItOffersToConnect()
    {
        // The calendars are put in before access is given. "Work" must stay out of the rows until
        // the button has been used, although the store already holds it.
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("work"), QStringLiteral("Work")));
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("r"), QStringLiteral("Errands"), EntityType::reminder));
        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::writeOnly);
        m_h->memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        show();
        QCOMPARE(m_view->text(QStringLiteral("authorizationLabel")), QStringLiteral("Calendar write-only access is not enough"));
        QVERIFY(m_view->shows(QStringLiteral("connectButton")));
        QCOMPARE(m_view->text(QStringLiteral("connectButton")), QStringLiteral("Connect calendars"));
        // Reminder access alone: the reminder part still follows.
        QCOMPARE(shownRows(), QStringList{"Errands"});
        QVERIFY(m_view->shows(QStringLiteral("remindersHeading")));

        m_view->click(m_view->item(QStringLiteral("connectButton")));
        // The answer to the access request may arrive after the click returns, so access and the
        // new rows are waited for. Once they are there, the button and label can be checked at
        // once.
        QTRY_VERIFY(m_sidebar->hasCalendarAccess());
        QTRY_COMPARE(shownRows(), (QStringList{"[Local]", "Work", "Errands"}));
        QVERIFY(!m_view->shows(QStringLiteral("connectButton")));
        QVERIFY(!m_view->shows(QStringLiteral("authorizationLabel")));
    }

    void eventAccessAloneEndsAfterTheCalendars()
    {
        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        m_h->memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::denied);
        // A list exists in the store although reminder access is denied, so the empty rows below
        // show that access decides and not a lack of lists.
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("r"), QStringLiteral("Errands"), EntityType::reminder));
        show();
        // No event calendars: only the heading.
        QCOMPARE(shownRows(), QStringList());
        QVERIFY(m_view->shows(QStringLiteral("calendarsHeading")));
        QVERIFY(!m_view->shows(QStringLiteral("connectButton")));
        QVERIFY(!m_view->shows(QStringLiteral("remindersDivider")));
        QVERIFY(!m_view->shows(QStringLiteral("remindersHeading")));
    }

    void theContextMenuOpensTheListsDetails()
    {
        m_h->grantAll();
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("r"), QStringLiteral("Errands"), EntityType::reminder));
        show();
        m_view->click(row(QStringLiteral("r")), Qt::RightButton);
        QTRY_VERIFY(m_view->shows(QStringLiteral("menuItem")));
        QCOMPARE(m_view->text(QStringLiteral("menuItem")), QStringLiteral("Edit List\u2026"));
        m_view->click(m_view->item(QStringLiteral("menuItem")));

        QTRY_VERIFY(m_view->shows(QStringLiteral("heading")));
        QVERIFY(m_sidebar->editingCalendar());
        QCOMPARE(m_sidebar->editingCalendar()->draft().entityType, EntityType::reminder);
        QCOMPARE(m_view->text(QStringLiteral("nameField")), QStringLiteral("Errands"));

        // Saved through the model; the sheet closes.
        m_view->item(QStringLiteral("nameField"))->forceActiveFocus();
        // End clears a possible selection and puts the cursor after "Errands", so the typed text
        // is appended and does not replace the name.
        m_view->key(Qt::Key_End);
        m_view->type(QStringLiteral(" list"));
        m_view->click(m_view->item(QStringLiteral("saveButton")));
        // Compared without waiting: the store must hold the new title by the time the click
        // returns. Only the closing of the sheet and the changed row may come later.
        QCOMPARE(m_h->memory.calendarWithIdentifier(QStringLiteral("r"))->title, QStringLiteral("Errands list"));
        QTRY_VERIFY(!m_view->shows(QStringLiteral("propertiesSheet")));
        QVERIFY(!m_sidebar->editingCalendar());
        QTRY_COMPARE(shownRows(), QStringList{"Errands list"});
    }

    // The details sheet takes the keyboard at each opening: it starts in the name, ringed;
    // Tab walks its buttons with the ring, Escape cancels and Return saves.
    void theDetailsSheetTakesTheKeyboard()
    {
        m_h->grantAll();
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("r"), QStringLiteral("Errands"), EntityType::reminder));
        show();
        QQuickWindow &window = m_view->window();
        // Used twice, so that the second opening proves the focus is taken again and not left over
        // from the first. startFault() gives an empty string when the start is as expected.
        const auto openDetails = [&] {
            m_view->click(row(QStringLiteral("r")), Qt::RightButton);
            QTRY_VERIFY(m_view->shows(QStringLiteral("menuItem")));
            m_view->click(m_view->item(QStringLiteral("menuItem")));
            QTRY_VERIFY(m_view->shows(QStringLiteral("heading")));
            QTRY_COMPARE(startFault(window, QStringLiteral("nameField")), QString());
        };
        openDetails();
        // A failed check inside the lambda returns from the lambda only. Without this question the
        // test would go on sending keys to a sheet that is not open.
        if (QTest::currentTestFailed())
            return;
        m_view->key(Qt::Key_Tab);
        QCOMPARE(focusedControl(window)->objectName(), QStringLiteral("colorButton"));
        QCOMPARE(focusRingFault(window), QString());
        // Save waits for a change, so Cancel comes next.
        m_view->key(Qt::Key_Tab);
        QCOMPARE(focusedControl(window)->objectName(), QStringLiteral("dismissButton"));
        QCOMPARE(focusRingFault(window), QString());
        // Sent while Cancel has the focus, so Escape has to work from a button and not just from
        // the name field.
        m_view->key(Qt::Key_Escape);
        QTRY_VERIFY(!m_sidebar->editingCalendar());

        openDetails();
        if (QTest::currentTestFailed())
            return;
        // No click into the field first: the typing relies on the focus the sheet takes on
        // opening. The final "Errands list" also shows that the cancelled opening left the name
        // alone.
        m_view->key(Qt::Key_End);
        m_view->type(QStringLiteral(" list"));
        m_view->key(Qt::Key_Return);
        QTRY_VERIFY(!m_sidebar->editingCalendar());
        QCOMPARE(m_h->memory.calendarWithIdentifier(QStringLiteral("r"))->title, QStringLiteral("Errands list"));
    }
};

// This main creates a GUI application, which the Qt Quick window needs. The .moc include below is
// required because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(CalendarSidebarViewTest)
#include "tst_calendar_sidebar_view.moc"
