// Following the links of an event's text through the model the card's link views bind to.
#include "editor/views/EventLinksModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {

// Stands in for the desktop: remembers what it was handed.
struct RecordingOpener
{
    // Addresses in the order they were handed over. An address is recorded even when succeeds is
    // false, so a failed open still counts as an attempt.
    QList<QUrl> opened;
    // What the opener returns to the model. It is read at the time of each call, so a test can
    // change it between two follows.
    bool succeeds = true;

    // The returned function captures this recorder by pointer, so the recorder must stay at the
    // same address for as long as a model can call it. Copying the recorder would not redirect an
    // opener that was already handed out.
    brisvane::LinkOpener opener()
    {
        return [this](const QUrl &url) {
            opened.append(url);
            return succeeds;
        };
    }
};

// Parses the HTML and gives back only the text a reader would see. Escaped markup comes back as
// its literal characters, while real tags disappear, and this lets a caller tell the two apart.
QString renderedText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class EventLinksModelTest : public QObject
{
    Q_OBJECT

    RecordingOpener m_recorder;
    // Declared after m_recorder, so it is destroyed first and its opener never outlives the
    // recorder it points to.
    std::unique_ptr<EventLinksModel> m_model;

    // Gives each test or data row a fresh recorder and model. Assigning to m_recorder also puts
    // succeeds back to true, so a test that wants failures has to set it after this call. The
    // returned reference is valid until the next call replaces the model.
    EventLinksModel &model(const QString &text)
    {
        m_recorder = {};
        m_model = std::make_unique<EventLinksModel>();
        m_model->setOpener(m_recorder.opener());
        m_model->setText(text);
        return *m_model;
    }

private Q_SLOTS:
    // Each row has one of three outcomes: opened at once, asked about first, or refused. Refused
    // rows have both flags false and an empty address, which follow() then never compares.
    void follow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opensAtOnce");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("address");
        // clang-format off
        QTest::newRow("https") << "Call https://meet.example.com/abc now" << true << false << "https://meet.example.com/abc";
        QTest::newRow("www as http") << "www.example.org/agenda" << true << false << "http://www.example.org/agenda";
        QTest::newRow("mail address") << "ask ana@example.com" << true << false << "mailto:ana@example.com";
        QTest::newRow("custom scheme") << "Join zoommtg://zoom.us/join?confno=123" << false << true << "zoommtg://zoom.us/join?confno=123";
        // A plain mail address opens at once, but an additional header that isn't an ordinary one
        // turns the same scheme into a question. The attach row below goes further and is refused
        // outright.
        QTest::newRow("mail with other headers") << "mailto:a@example.com?x-cmd=1" << false << true << "mailto:a@example.com?x-cmd=1";
        QTest::newRow("file") << "Slides: file:///home/ana/slides.odp" << false << false << "";
        QTest::newRow("mail attaching a file") << "mailto:a@example.com?attach=/etc/passwd" << false << false << "";
        // clang-format on
    }

    void follow()
    {
        QFETCH(QString, text);
        QFETCH(bool, opensAtOnce);
        QFETCH(bool, asks);
        QFETCH(QString, address);
        EventLinksModel &links = model(text);
        QSignalSpy asked(&links, &EventLinksModel::confirmationRequested);
        // Refused addresses are counted too: the file row still yields one link, which is listed
        // but can't be followed.
        QCOMPARE(links.links().size(), 1);

        links.follow(0);
        // This is checked before any confirmation, so it shows what the first click alone does.
        QCOMPARE(m_recorder.opened.size(), opensAtOnce ? 1 : 0);
        QCOMPARE(links.confirming(), asks);
        QCOMPARE(asked.size(), asks ? 1 : 0);
        if (opensAtOnce)
            QCOMPARE(m_recorder.opened.first().toString(QUrl::FullyEncoded), address);
        if (!opensAtOnce && !asks) {
            // Refused: never handed on, not even as an anchor, and the user is told why.
            QVERIFY(!links.errorText().isEmpty());
            QVERIFY(!links.notesHtml().contains(QLatin1String("<a ")));
            QVERIFY(!links.links().first().toMap().value(QStringLiteral("followable")).toBool());
            // No question is pending after a refusal, so confirming must not become a way to open
            // the link.
            links.confirm();
            QVERIFY(m_recorder.opened.isEmpty());
        }
        if (asks) {
            // The question carries the whole address, and nothing opens until the user says yes.
            QCOMPARE(asked.first().at(0).toString(), address);
            QCOMPARE(asked.first().at(1).toString(), EventLinksModel::confirmationQuestion());
            QCOMPARE(links.confirmationAddress(), address);
            // Declining first shows that the question is cleared without opening anything.
            // Following again then has to raise a new question, so one refusal by the user doesn't
            // block the link for good.
            links.declineConfirmation();
            QVERIFY(!links.confirming());
            QVERIFY(m_recorder.opened.isEmpty());
            links.follow(0);
            links.confirm();
            QVERIFY(!links.confirming());
            QCOMPARE(m_recorder.opened.size(), 1);
            QCOMPARE(m_recorder.opened.first().toString(QUrl::FullyEncoded), address);
        }
    }

    // Anchors name a run of the text, counted from 0 over plain and link runs alike, and not a
    // position in links(). Here the two links are runs 1 and 3.
    void anchorsFollowTheirRun()
    {
        EventLinksModel &links = model(QStringLiteral("Room https://a.example/x then zoommtg://zoom.us/j"));
        // Runs: "Room ", link, " then ", link.
        links.followAnchor(QStringLiteral("0"));
        // An anchor that is an address rather than a run number must be ignored; otherwise markup
        // could choose its own destination. Run 0 is plain text and run 9 is past the end, so
        // neither leads anywhere.
        links.followAnchor(QStringLiteral("https://evil.example"));
        links.followAnchor(QStringLiteral("9"));
        QVERIFY(m_recorder.opened.isEmpty());
        QVERIFY(!links.confirming());

        QCOMPARE(links.anchorDestination(QStringLiteral("1")), QStringLiteral("a.example"));
        links.followAnchor(QStringLiteral("1"));
        QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(QStringLiteral("https://a.example/x"))});
        links.followAnchor(QStringLiteral("3"));
        QVERIFY(links.confirming());
        // Still 1, from the https link: the custom scheme in run 3 is only waiting for an answer.
        QCOMPARE(m_recorder.opened.size(), 1);
    }

    // A pending question belongs to the text it came from. If it survived setText(), a later
    // confirm() would open an address that is no longer shown.
    void newTextDropsTheQuestion()
    {
        EventLinksModel &links = model(QStringLiteral("zoommtg://zoom.us/j"));
        links.follow(0);
        QVERIFY(links.confirming());
        links.setText(QStringLiteral("nothing here"));
        QVERIFY(!links.confirming());
        links.confirm();
        QVERIFY(m_recorder.opened.isEmpty());
    }

    void failedOpenSaysSo()
    {
        EventLinksModel &links = model(QStringLiteral("https://a.example"));
        // Set after model(), which resets the recorder.
        m_recorder.succeeds = false;
        QSignalSpy error(&links, &EventLinksModel::errorTextChanged);
        links.follow(0);
        QCOMPARE(links.errorText(), QStringLiteral("No program could open this link."));
        // One failure gives exactly one change signal, although the text was empty before.
        QCOMPARE(error.size(), 1);
        m_recorder.succeeds = true;
        // A retry that works has to remove the old message, or the card would keep reporting a
        // failure that is over.
        links.follow(0);
        QVERIFY(links.errorText().isEmpty());
    }

    void markupInNotesStaysText()
    {
        const QString notes =
            QStringLiteral("<b>bold</b> & <img src=x onerror=alert(1)> <a href=\"file:///x\">y</a> https://a.example");
        EventLinksModel &links = model(notes);
        // The https address becomes a real anchor, but its visible text is the address itself, so
        // the rendered notes still equal the input character for character.
        QCOMPARE(renderedText(links.notesHtml()), notes);
        QVERIFY(!links.notesHtml().contains(QLatin1String("<b>")));
        QVERIFY(!links.notesHtml().contains(QLatin1String("<img")));
    }

    // The URL field shows its whole text as the title and follows the first link in it, even when
    // there are several.
    void urlFieldRow()
    {
        EventLinksModel &links = model(QStringLiteral("Agenda: https://one.example/a and https://two.example"));
        QVERIFY(links.hasUrlLink());
        QCOMPARE(links.urlTitle(), links.text());
        QCOMPARE(links.urlDestination(), QStringLiteral("one.example"));
        // The title is more than the address: the host shows even though the title names it.
        QCOMPARE(links.urlShownDestination(), QStringLiteral("one.example"));
        links.followUrlLink();
        QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(QStringLiteral("https://one.example/a"))});

        // Surrounding spaces don't make the title more than the address, so no host is needed
        // beside it.
        links.setText(QStringLiteral("  https://one.example/a "));
        QVERIFY(links.urlShownDestination().isEmpty());

        links.setText(QStringLiteral("   "));
        QVERIFY(!links.hasUrlLink());
        links.followUrlLink();
        // The count is still 1 from the first follow: blank text has no link, and following it
        // does nothing.
        QCOMPARE(m_recorder.opened.size(), 1);
    }

    // A label that does not show its host (a look-alike name) gets the host beside it.
    void labelShowsWhereALinkLeads_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("host in label") << "https://example.com/x" << "https://example.com/x" << "";
        // The host is compared in its encoded form. The label contains the readable name and not
        // the xn-- form, so the encoded host is shown even though label and address are the same
        // string.
        QTest::newRow("idn host") << "https://bücher.example/x" << "https://bücher.example/x" << "xn--bcher-kva.example";
        QTest::newRow("cyrillic look-alike") << "https://аpple.example" << "https://аpple.example" << "xn--pple-43d.example";
        QTest::newRow("other title") << "Team agenda" << "https://docs.example/1" << "docs.example";
        // clang-format on
    }

    void labelShowsWhereALinkLeads()
    {
        QFETCH(QString, label);
        QFETCH(QString, url);
        QFETCH(QString, shown);
        // Called on the class, so no model or opener is involved.
        QCOMPARE(EventLinksModel::shownDestination(label, QUrl(url)), shown);
    }
};

QTEST_GUILESS_MAIN(EventLinksModelTest)
#include "tst_event_links_model.moc"
