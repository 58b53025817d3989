// The invitations inbox over a model on an in-memory store, handing off to a recording
// workspace, and naming the calendar program of a desktop made in the test's own folders.
#include "ModelCoreFixture.h"
#include "support/ViewHarness.h"

#include "calendars/views/InvitationInboxModel.h"
#include "support/ModelTesters.h"

#include <QDir>
#include <QFile>
#include <QtQml/qqmlextensionplugin.h>

// Most cases build a model on the in-memory store of a CoreHarness, let show() put an
// InvitationInboxModel and a freshly loaded InvitationInbox.qml on top of it, and then read the
// rendered items by name. The harness model has to be made before show(), which passes pointers to
// that model and its workspace into the inbox. The view in turn points to the inbox, so teardown
// runs from the view down to the harness. The last case skips show() and connects a real
// DesktopWorkspace instead of the recording one. The import on this line links the statically
// built QML plugin into the test program, where the engine can find its types.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Participants carry the address as a mailto: URL, while init() registers the bare address with
// the store. The two have to name the same mailbox, or the pending entries made by invite() are
// not the user's own.
const QString kMe = QStringLiteral("mailto:me@example.org");
const QString kCannotAnswer =
    QStringLiteral("Brisvane cannot answer invitations itself, and this computer has no calendar program set up to answer them.");

// Truncate lets each data row replace the file an earlier row left behind. A short write counts as
// failure, and the file is closed on return, so a reader opened afterwards finds the contents on
// disk.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}
const QString kAnn = QStringLiteral("mailto:ann@example.org");

Participant person(const QString &url, ParticipantStatus status, std::optional<QString> name = std::nullopt)
{
    return Participant{std::move(name), QUrl(url), status, false};
}

} // namespace

class InvitationsInboxViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    std::unique_ptr<InvitationInboxModel> m_inbox;
    std::unique_ptr<ViewHarness> m_view;
    QString m_calendar;

    // Can be called again within a case to get a new inbox and view over the same harness. The old
    // view goes first because it holds a pointer to the inbox that the next line replaces.
    void show()
    {
        m_view.reset();
        m_inbox = std::make_unique<InvitationInboxModel>();
        // Runs before setModel(), so whatever it attaches is already in place when the list is
        // first filled.
        testModelsOf(m_inbox.get());
        m_inbox->setModel(&m_h->model());
        m_inbox->setWorkspace(&m_h->workspace());
        m_view = std::make_unique<ViewHarness>();
        QVERIFY(m_view->load(QStringLiteral("InvitationInbox.qml"),
                             {{QStringLiteral("inbox"), QVariant::fromValue(m_inbox.get())}}, QSize(360, 420)));
    }

    // Seeds a one-hour event that counts as an invitation because the user's own attendee entry is
    // still pending; Ann's accepted entry is only company. The seeding result is dereferenced
    // unchecked, so access must allow it.
    StoreEvent invite(const QString &title, Instant start, std::optional<Participant> organizer = std::nullopt)
    {
        StoreEvent e = eventAt(m_calendar, title, start, start + Seconds(3600));
        e.attendees = {person(kAnn, ParticipantStatus::accepted), person(kMe, ParticipantStatus::pending)};
        e.organizer = std::move(organizer);
        return *m_h->memory.seedEvent(e);
    }

    // The text lines of an invitation's row that are shown.
    QStringList linesOf(const QString &occurrenceId)
    {
        // The line lookups below are confined to this row, since each row uses the same item
        // names.
        QQuickItem *row = m_view->item(QStringLiteral("invitation-") + occurrenceId);
        // A missing row yields a marker that shows up in the failed comparison, rather than a null
        // item passed on to the lookups.
        if (!row)
            return {QStringLiteral("<no row>")};
        QStringList lines;
        // The order of the names fixes the order of the returned lines. A hidden line is left out
        // altogether, so an invitation without organizer gives three entries and not four with a
        // blank.
        for (const char *name : {"title", "date", "organizer", "calendar"})
            if (m_view->shows(QLatin1String(name), row))
                lines << m_view->text(QLatin1String(name), row);
        return lines;
    }

private Q_SLOTS:
    // The model is not made here, so that a case can still seed events or lower the access before
    // calling make().
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_h->memory.setUserAddresses({QStringLiteral("me@example.org")});
        m_calendar = m_h->memory.defaultCalendarForNewEvents()->calendarIdentifier;
    }

    // Each of these points to the next one, so the order must stay: view, inbox, harness.
    void cleanup()
    {
        m_view.reset();
        m_inbox.reset();
        m_h.reset();
    }

    void listsThePendingInvitations()
    {
        m_h->make();
        show();
        QCOMPARE(m_view->text(QStringLiteral("heading")), QStringLiteral("Incoming invitations"));
        QCOMPARE(
            m_view->text(QStringLiteral("explanation")),
            QStringLiteral("Pending invitations across your connected calendars. Events over a month in the past are hidden."));
        QVERIFY(m_view->shows(QStringLiteral("emptyText")));
        QCOMPARE(m_view->text(QStringLiteral("emptyText")), QStringLiteral("No pending invitations."));
        QVERIFY(!m_view->shows(QStringLiteral("connectButton")));
        QCOMPARE(m_view->text(QStringLiteral("footer")), QStringLiteral("Respond to invitations in Planner."));

        // Added after the window refreshed: showing the inbox again reads the store afresh.
        const StoreEvent plain = invite(QStringLiteral("Review"), local(2025, 6, 20, 9));
        // Seeded second but two days earlier than Review, so a list in order of saving would fail
        // the checks on order below.
        const StoreEvent named = invite(QStringLiteral("Board"), local(2025, 6, 18, 14, 30),
                                        person(kAnn, ParticipantStatus::accepted, QStringLiteral("Ann Berg")));
        show();
        QVERIFY(!m_view->shows(QStringLiteral("emptyText")));
        // These ids name the rows in the view. Position 0 is Board on 18 June and position 1 is
        // Review on 20 June, because the model sorts by start.
        const QString namedId = m_h->model().incomingInvitations().at(0).id;
        const QString plainId = m_h->model().incomingInvitations().at(1).id;
        const CivilCalendar calendar = m_h->model().calendar();
        QCOMPARE(linesOf(namedId),
                 (QStringList{"Board", invitationDateText(local(2025, 6, 18, 14, 30), calendar), "Ann Berg", "Calendar"}));
        // Without an organizer: three lines.
        QCOMPARE(linesOf(plainId), (QStringList{"Review", invitationDateText(local(2025, 6, 20, 9), calendar), "Calendar"}));
        // Earliest first.
        QVERIFY(m_view->item(QStringLiteral("invitation-") + namedId)->mapToScene({}).y() <
                m_view->item(QStringLiteral("invitation-") + plainId)->mapToScene({}).y());
    }

    // Order and separators are left open, but the time has to appear on a 24-hour clock: 14:30
    // written as 2:30 would fail. The inbox case above compares rows with this same function, so
    // the format itself is pinned only here.
    void theDateLineIsAnAbbreviatedDateWithAShortTime()
    {
        const QString text = invitationDateText(local(2025, 6, 18, 14, 30), CivilCalendar::current());
        QVERIFY2(text.contains(QLatin1String("Jun")) && text.contains(QLatin1String("18")) &&
                     text.contains(QLatin1String("2025")) && text.contains(QLatin1String("14:30")),
                 qPrintable(text));
    }

    void withoutAccessItOffersToConnect()
    {
        invite(QStringLiteral("Review"), local(2025, 6, 20, 9));
        // Lowered after seeding and before make(): the store holds an invitation, yet the model
        // starts without the right to read it.
        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::writeOnly);
        m_h->make();
        show();
        QCOMPARE(m_view->text(QStringLiteral("authorizationLabel")), QStringLiteral("Calendar write-only access is not enough"));
        QCOMPARE(m_view->text(QStringLiteral("connectButton")), QStringLiteral("Connect calendars"));
        QVERIFY(!m_view->shows(QStringLiteral("emptyText")));
        QCOMPARE(m_inbox->invitations()->count(), 0);
        // The explanation, footer and hand-off stay.
        QVERIFY(m_view->shows(QStringLiteral("openCalendarButton")));

        // On this store asking raises write-only to full access. The answer arrives
        // asynchronously, hence the QTRY checks, after which the invitation seeded at the start
        // must appear without another show().
        m_view->click(m_view->item(QStringLiteral("connectButton")));
        QTRY_VERIFY(!m_view->shows(QStringLiteral("connectButton")));
        QTRY_COMPARE(m_inbox->invitations()->count(), 1);
        QVERIFY(m_view->item(QStringLiteral("invitation-") + m_h->model().incomingInvitations().at(0).id));
    }

    void theHandOffReportsAMissingApplication()
    {
        m_h->make();
        show();
        QVERIFY(!m_view->shows(QStringLiteral("handoffError")));
        m_h->workspace().applicationsOpen = false;
        QCOMPARE(m_view->text(QStringLiteral("openCalendarButton")), QStringLiteral("Open Planner to respond"));
        m_view->click(m_view->item(QStringLiteral("openCalendarButton")));
        // The workspace records the attempt even when opening fails, so this list counts requests
        // and not successes. That is why it holds two entries after the second click.
        QCOMPARE(m_h->workspace().openedApplications, QStringList{"com.apple.iCal"});
        QVERIFY(m_view->shows(QStringLiteral("handoffError")));
        QCOMPARE(m_view->text(QStringLiteral("handoffError")), QStringLiteral("Planner could not be opened."));

        // A later successful opening removes the message.
        m_h->workspace().applicationsOpen = true;
        m_view->click(m_view->item(QStringLiteral("openCalendarButton")));
        QCOMPARE(m_h->workspace().openedApplications.size(), 2);
        QVERIFY(!m_view->shows(QStringLiteral("handoffError")));

        // The program gone meanwhile: no button, and the line under the list says so.
        m_h->workspace().applicationsOpen = false;
        // Without a name there is no program to offer. The button is still on screen from before,
        // so it can be clicked once more, and the failed attempt makes the view drop it.
        m_h->workspace().applicationsName.clear();
        m_view->click(m_view->item(QStringLiteral("openCalendarButton")));
        QVERIFY(!m_view->shows(QStringLiteral("openCalendarButton")));
        QVERIFY(!m_view->shows(QStringLiteral("handoffError")));
        QCOMPARE(m_view->text(QStringLiteral("footer")), kCannotAnswer);
    }

    // The desktop's own answer, from the test's own folders: the default application for
    // text/calendar, or none, in which case Brisvane says it cannot answer and offers nothing.
    void namesTheDesktopsCalendarProgram_data()
    {
        QTest::addColumn<QString>("mimeapps"); // the user's mimeapps.list
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("button"); // empty: none
        QTest::newRow("none registered") << "" << kCannotAnswer << "";
        // The expected name comes from the Name entry of the desktop file written below, not from
        // the file's identifier.
        QTest::newRow("default for text/calendar") << "[Default Applications]\ntext/calendar=org.example.Planner.desktop\n"
                                                   << "Respond to invitations in Planner."
                                                   << "Open Planner to respond";
        // The program is installed and is a default, but for text/plain, which must not be taken
        // as able to answer invitations.
        QTest::newRow("default for another type only") << "[Default Applications]\ntext/plain=org.example.Planner.desktop\n"
                                                       << kCannotAnswer << "";
    }

    void namesTheDesktopsCalendarProgram()
    {
        QFETCH(QString, mimeapps);
        QFETCH(QString, footer);
        QFETCH(QString, button);
        // The desktop of this test alone: its own folders, nothing of the machine's.
        const QDir home(qEnvironmentVariable("HOME"));
        QVERIFY(home.mkpath(QStringLiteral("system-config")) && home.mkpath(QStringLiteral("system-data")));
        // System-wide folders that hold nothing keep the machine's own defaults and applications
        // from answering in place of the test's files.
        qputenv("XDG_CONFIG_DIRS", home.filePath(QStringLiteral("system-config")).toUtf8());
        qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("system-data")).toUtf8());
        // A desktop named here could bring in its own mimeapps list, which takes precedence over
        // the plain one written below.
        qunsetenv("XDG_CURRENT_DESKTOP");
        // XDG_DATA_HOME must be set by now, since the files are written straight into it; an unset
        // variable would make this the current directory.
        const QDir data(qEnvironmentVariable("XDG_DATA_HOME"));
        QVERIFY(data.mkpath(QStringLiteral("applications")));
        // Written for each row, so in the rows without a button the reason is the missing default
        // and not a missing program.
        QVERIFY(writeFile(data.filePath(QStringLiteral("applications/org.example.Planner.desktop")),
                          "[Desktop Entry]\nType=Application\nName=Planner\nExec=true\n"));
        QVERIFY(writeFile(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("mimeapps.list")),
                          mimeapps.toUtf8()));

        m_h->make();
        // Created only once the environment and the files are in place, so it cannot see the
        // machine's own settings.
        DesktopWorkspace desktop;
        m_view.reset();
        m_inbox = std::make_unique<InvitationInboxModel>();
        m_inbox->setModel(&m_h->model());
        m_inbox->setWorkspace(&desktop);
        m_view = std::make_unique<ViewHarness>();
        QVERIFY(m_view->load(QStringLiteral("InvitationInbox.qml"),
                             {{QStringLiteral("inbox"), QVariant::fromValue(m_inbox.get())}}, QSize(360, 420)));
        QCOMPARE(m_view->text(QStringLiteral("footer")), footer);
        QCOMPARE(m_view->shows(QStringLiteral("openCalendarButton")), !button.isEmpty());
        if (!button.isEmpty())
            QCOMPARE(m_view->text(QStringLiteral("openCalendarButton")), button);
        // The workspace is a local that ends with this method, before cleanup() runs, so the view
        // and the inbox pointing to it have to go first.
        m_view.reset();
        m_inbox.reset();
    }
};

// Loading QML into a window needs a GUI application object, which the guiless variant of this
// macro does not create.
QTEST_MAIN(InvitationsInboxViewTest)
#include "tst_invitations_inbox_view.moc"
