/*
 * Checks how links are found in free text, which of them open, ask first or are refused, and what
 * is shown of them, all without a window. Most tests are tables: a _data function lists the rows,
 * and the function of the same name runs once for each. Found links are flattened into strings so
 * that a whole result compares at once, while the notes' HTML is loaded into a real QTextDocument
 * and judged by the text and anchors that come out. Links are followed with an opener that only
 * records, so nothing is launched.
 */
#include "editor/EventLinks.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace brisvane;

// Lets LinkAction travel through QVariant as a test column. The macro has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(LinkAction)

namespace {

// "text|address|action" per link found, in order.
QStringList described(const QList<EventLink> &links)
{
    QStringList out;
    for (const EventLink &link : links) {
        const char *action = link.action == LinkAction::open ? "open" : link.action == LinkAction::ask ? "ask" : "refuse";
        out.append(link.text + u'|' + linkAddress(link.url) + u'|' + QLatin1String(action));
    }
    return out;
}

// The anchors a rich-text renderer finds in the HTML, and the text it shows.
struct Rendered
{
    QString plainText;
    QStringList hrefs;
};

Rendered render(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    // toPlainText turns non-breaking spaces into ordinary ones and line separators into newlines,
    // so HTML that uses them to keep blanks and lines still compares equal to the notes.
    Rendered rendered{document.toPlainText(), {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor())
                rendered.hrefs.append(fragment.fragment().charFormat().anchorHref());
    // One anchor can be split over several fragments, each reporting the same href. The first of
    // each is kept, in order; two anchors with equal hrefs would also count as one.
    rendered.hrefs.removeDuplicates();
    return rendered;
}

} // namespace

class EventLinksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        // clang-format off
        QTest::newRow("empty") << "" << QStringList{};
        // Neither a colon between digits nor a dotted file name makes a link.
        QTest::newRow("no link") << "Lunch at 12:30, bring notes.txt" << QStringList{};
        QTest::newRow("sentence punctuation stays out")
            << "See https://example.com/a?b=1. Or (www.example.org/x)!"
            << QStringList{"https://example.com/a?b=1|https://example.com/a?b=1|open",
                           "www.example.org/x|http://www.example.org/x|open"};
        QTest::newRow("balanced brackets stay in")
            << "https://en.wikipedia.org/wiki/Moon_(disambiguation)"
            << QStringList{"https://en.wikipedia.org/wiki/Moon_(disambiguation)|https://en.wikipedia.org/wiki/Moon_(disambiguation)|open"};
        // The link has one opening bracket and three closing ones, so one pair stays and two are
        // dropped. The bracket before "see" is outside the link and does not count.
        QTest::newRow("unbalanced closing brackets drop, balanced stay")
            << "(see https://x.example/a_(b)))"
            << QStringList{"https://x.example/a_(b)|https://x.example/a_(b)|open"};
        // The "]" after "(p)" drops because the link holds no "[", whatever its other pairs.
        // Braces are percent-encoded in the address but not in the text; square brackets stay as
        // they are.
        QTest::newRow("each kind of bracket balanced on its own")
            << "[https://x.example/{id}/(p)] {https://y.example/[q]}"
            << QStringList{"https://x.example/{id}/(p)|https://x.example/%7Bid%7D/(p)|open",
                           "https://y.example/[q]|https://y.example/[q]|open"};
        // Dots and brackets alternate here, so trimming has to go on through both kinds: four
        // characters drop.
        QTest::newRow("punctuation between closing brackets")
            << "https://x.example/p).)."
            << QStringList{"https://x.example/p|https://x.example/p|open"};
        QTest::newRow("bracket opened in the link closes once")
            << "https://x.example/(a))"
            << QStringList{"https://x.example/(a)|https://x.example/(a)|open"};
        // Trimming concerns the end of the link only: the last character is an opening bracket, so
        // the ")" in front of it stays as well.
        QTest::newRow("brackets opened late close nothing before them")
            << "https://x.example/)("
            << QStringList{"https://x.example/)(|https://x.example/)(|open"};
        QTest::newRow("same link twice gives two")
            << "https://a.example and https://a.example"
            << QStringList{"https://a.example|https://a.example|open", "https://a.example|https://a.example|open"};
        // The "+cal" belongs to the address and the final full stop does not; mailto: is added to
        // the address only.
        QTest::newRow("e-mail address")
            << "Write to ola.nordmann+cal@example.no."
            << QStringList{"ola.nordmann+cal@example.no|mailto:ola.nordmann+cal@example.no|open"};
        QTest::newRow("mailto with plain query")
            << "mailto:a@example.com?subject=Hi%20there&body=x"
            << QStringList{"mailto:a@example.com?subject=Hi%20there&body=x|mailto:a@example.com?subject=Hi%20there&body=x|open"};
        // The link is found but refused, since a mail program that honours the header would attach
        // a local file.
        QTest::newRow("mailto that attaches a file")
            << "mailto:a@example.com?attach=/home/me/.ssh/id_ed25519"
            << QStringList{"mailto:a@example.com?attach=/home/me/.ssh/id_ed25519|mailto:a@example.com?attach=/home/me/.ssh/id_ed25519|refuse"};
        // The scheme is lower-cased but the header keeps its spelling, so the refusal has to hold
        // for "Attachment" in mixed case too.
        QTest::newRow("mixed-case attach")
            << "MAILTO:a@example.com?Attachment=x"
            << QStringList{"MAILTO:a@example.com?Attachment=x|mailto:a@example.com?Attachment=x|refuse"};
        QTest::newRow("other scheme asks")
            << "Join zoommtg://zoom.us/join?confno=123 now"
            << QStringList{"zoommtg://zoom.us/join?confno=123|zoommtg://zoom.us/join?confno=123|ask"};
        // Scheme and host ignore case and come out in lower case; the path is case-sensitive and
        // keeps its capital.
        QTest::newRow("mixed-case web scheme opens")
            << "HtTpS://Example.COM/Path"
            << QStringList{"HtTpS://Example.COM/Path|https://example.com/Path|open"};
        // Refused links are still reported, so callers must look at the action before offering
        // one.
        QTest::newRow("file never opens")
            << "file:///etc/passwd and FILE://host/share"
            << QStringList{"file:///etc/passwd|file:///etc/passwd|refuse", "FILE://host/share|file://host/share|refuse"};
        // In the first, "%0Aalert(1)" stands where the host belongs and is not a valid one, so no
        // link is found. The second has the host "x", is found, and is refused for its scheme.
        QTest::newRow("script schemes refused, bad host left as text")
            << "javascript://%0Aalert(1) JavaScript://x/%0Aalert(1)"
            << QStringList{"JavaScript://x/%0Aalert(1)|javascript://x/%0Aalert(1)|refuse"};
        QTest::newRow("bare script and data are no links") << "javascript:alert(1) data:text/html,<b>x</b>" << QStringList{};
        // Quotes and angle brackets end a link, so the href and the label are found as two
        // separate links, each with its own address.
        QTest::newRow("markup ends a link")
            << "<a href=\"https://evil.example\">https://bank.example</a>"
            << QStringList{"https://evil.example|https://evil.example|open", "https://bank.example|https://bank.example|open"};
        // The first letter of the host is a Cyrillic one, which only the ASCII form reveals.
        QTest::newRow("IDN host in ASCII form")
            << "https://аpple.com/login"
            << QStringList{"https://аpple.com/login|https://xn--pple-43d.com/login|open"};
        // U+202E makes what follows it display from right to left, so neither it nor the text
        // behind it may join the link.
        QTest::newRow("bidi override ends a link")
            << "https://example.com/\u202Egpj.exe"
            << QStringList{"https://example.com/|https://example.com/|open"};
        QTest::newRow("scheme without host") << "https:// later" << QStringList{};
        // clang-format on
    }

    void detection()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QCOMPARE(described(eventLinks(text)), links);
    }

    // A long run of closing brackets after a link (notes come from any inviter) is trimmed in
    // one pass: counting the brackets again for every one dropped took seconds at 80,000 and
    // would not finish the longest case within the test's run.
    void longRunOfClosingBrackets_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("closing");
        // clang-format off
        QTest::newRow("80,000") << "" << "https://x.example/" << 80'000;
        // The pair in "(a)" must survive while the 80,000 after it go.
        QTest::newRow("80,000 after a balanced pair") << "Notes: " << "https://x.example/(a)" << 80'000;
        // The bracket before the link must not be taken as the partner of one in the run.
        QTest::newRow("2,000,000") << "(" << "https://x.example/" << 2'000'000;
        // clang-format on
    }

    void longRunOfClosingBrackets()
    {
        QFETCH(QString, before);
        QFETCH(QString, link);
        QFETCH(int, closing);
        // The second link after the run shows that scanning carries on behind it, and its own full
        // stop is trimmed too.
        const QString text = before + link + QString(closing, u')') + QStringLiteral(" and www.y.example.");
        QCOMPARE(described(eventLinks(text)),
                 (QStringList{link + u'|' + link + QStringLiteral("|open"),
                              QStringLiteral("www.y.example|http://www.y.example|open")}));
        const QList<LinkRun> runs = linkRuns(text);
        // Four runs: the link, the brackets with " and ", the www link and the final full stop.
        // Text in front of the link adds a fifth and moves the link to index 1.
        QCOMPARE(runs.size(), before.isEmpty() ? 4 : 5);
        QCOMPARE(runs[before.isEmpty() ? 0 : 1].text, link);
    }

    void destination_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("destination");
        // User name, password and path are left out: text before the "@" can look like a host but
        // does not decide where the link goes.
        QTest::newRow("web: host") << "https://user:pw@calendar.example.com/x?y"
                                   << "calendar.example.com";
        QTest::newRow("port kept") << "http://example.com:8080/"
                                   << "example.com:8080";
        QTest::newRow("look-alike letters show") << "https://аpple.com"
                                                 << "xn--pple-43d.com";
        QTest::newRow("real IDN in ASCII too") << "https://bücher.de"
                                               << "xn--bcher-kva.de";
        QTest::newRow("mail: the address") << "mailto:a@example.com?cc=b@example.com"
                                           << "a@example.com";
        // With no recipient in front of the "?" there is no address to show, so the whole link
        // stands in, as it does for a file without a host.
        QTest::newRow("mail to nobody: the whole") << "mailto:?to=b@example.com"
                                                   << "mailto:?to=b@example.com";
        QTest::newRow("file: the whole") << "file:///etc/passwd"
                                         << "file:///etc/passwd";
    }

    void destination()
    {
        QFETCH(QString, text);
        QFETCH(QString, destination);
        const QList<EventLink> links = eventLinks(text);
        // Also guards first() on the next line, which needs a list that is not empty.
        QCOMPARE(links.size(), 1);
        QCOMPARE(linkDestination(links.first().url), destination);
    }

    void actionOfAnyUrl_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<LinkAction>("action");
        QTest::newRow("http") << QUrl("http://example.com") << LinkAction::open;
        QTest::newRow("mailto") << QUrl("mailto:a@example.com") << LinkAction::open;
        // A header that is not known to be harmless moves mailto from open to ask, not to refuse.
        QTest::newRow("mailto unknown header") << QUrl("mailto:a@example.com?x-mode=1") << LinkAction::ask;
        QTest::newRow("tel") << QUrl("tel:+4712345678") << LinkAction::ask;
        QTest::newRow("javascript") << QUrl("javascript:alert(1)") << LinkAction::refuse;
        QTest::newRow("vbscript") << QUrl("VBScript:msgbox") << LinkAction::refuse;
        QTest::newRow("data") << QUrl("data:text/html,<script>x</script>") << LinkAction::refuse;
        QTest::newRow("file") << QUrl("File:/etc/passwd") << LinkAction::refuse;
        // Without a scheme QUrl reads this as a relative path, so there is nothing to judge it by
        // and it is refused, like the invalid URL.
        QTest::newRow("no scheme") << QUrl("example.com") << LinkAction::refuse;
        QTest::newRow("invalid") << QUrl() << LinkAction::refuse;
    }

    void actionOfAnyUrl()
    {
        QFETCH(QUrl, url);
        QFETCH(LinkAction, action);
        // Judges the URL directly, without detection, so it covers forms that eventLinks does not
        // report, such as "javascript:alert(1)".
        QCOMPARE(linkAction(url), action);
    }

    void runsGiveTheTextBack()
    {
        const QString text = QStringLiteral("a https://x.example b file:///c d");
        const QList<LinkRun> runs = linkRuns(text);
        QString joined;
        for (const LinkRun &run : runs)
            joined += run.text;
        QCOMPARE(joined, text);
        // The runs are "a ", the web link, " b ", the file link and " c d": plain text and links
        // in turn, with no character lost.
        QCOMPARE(runs.size(), 5);
        QVERIFY(!runs[0].link && runs[1].link && !runs[2].link && runs[3].link && !runs[4].link);
        // A refused link still gets a run with its link set; leaving out the anchor is up to
        // linkedNotesHtml.
        QCOMPARE(runs[3].link->action, LinkAction::refuse);
    }

    // Whatever the notes hold, the renderer shows exactly their characters and no anchor but ours.
    void notesReachTheRendererAsText_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("hrefs");
        QTest::newRow("tags") << "<b>bold</b> <img src=x onerror=alert(1)>" << QStringList{};
        // An href is the index of the link's run, not its address. Here the runs are the opening
        // tag's start, the file link, the quote and bracket, the bank link and the closing tag, so
        // the bank link is 3; the refused file link gets no anchor.
        QTest::newRow("their anchor") << "<a href=\"file:///etc/passwd\">https://bank.example</a>" << QStringList{"3"};
        QTest::newRow("entities and quotes") << "Tom & Jerry's \"show\" &amp; &lt;b&gt;" << QStringList{};
        // HTML normally collapses newlines and repeated blanks, so these survive only if the
        // generated markup preserves them.
        QTest::newRow("lines and blanks") << "first line\n  indented  twice\n\nlast" << QStringList{};
        // The quote ends the link, leaving it as run 0 with the rest as plain text; the "&" inside
        // it must be escaped to come back unchanged.
        QTest::newRow("link with ampersand") << "mailto:a@example.com?subject=x&body=\"y\"" << QStringList{"0"};
        QTest::newRow("refused link is plain") << "open file:///tmp/x or www.example.com" << QStringList{"3"};
    }

    void notesReachTheRendererAsText()
    {
        QFETCH(QString, notes);
        QFETCH(QStringList, hrefs);
        const Rendered rendered = render(linkedNotesHtml(linkRuns(notes)));
        QCOMPARE(rendered.plainText, notes);
        QCOMPARE(rendered.hrefs, hrefs);
    }

    void urlField_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("address");
        QTest::newRow("words around a link") << "Agenda: https://a.example/x  " << true << "https://a.example/x";
        QTest::newRow("two links: the first") << "https://a.example https://b.example" << true << "https://a.example";
        QTest::newRow("blanks") << "   " << false << "";
        QTest::newRow("no link") << "see the agenda" << false << "";
    }

    void urlField()
    {
        QFETCH(QString, raw);
        QFETCH(bool, shown);
        QFETCH(QString, address);
        const std::optional<UrlFieldLink> row = urlFieldLink(raw);
        QCOMPARE(row.has_value(), shown);
        // The row may be read only when there is one; for hidden rows the address column stays
        // unused.
        if (shown) {
            // The title is the raw field, with the words and trailing blanks around the link kept.
            QCOMPARE(row->title, raw);
            QCOMPARE(linkAddress(row->link.url), address);
        }
    }

    // What a link's visible text gets beside it: the destination unless the text is the
    // address itself.
    void shownDestination_data()
    {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        const QString blanks(200, u' ');
        // clang-format off
        QTest::newRow("title equal to the URL") << "https://docs.example/a" << "https://docs.example/a" << "";
        QTest::newRow("URL with blanks around") << "  https://docs.example/a \n" << "https://docs.example/a" << "";
        // Scheme and host compare without regard to case, so capitals do not make the text differ
        // from its address.
        QTest::newRow("scheme in other case") << "HTTPS://Docs.Example/a" << "HTTPS://Docs.Example/a" << "";
        QTest::newRow("www without scheme") << "www.docs.example/a" << "http://www.docs.example/a" << "";
        QTest::newRow("bare mail address") << "ana@example.com" << "mailto:ana@example.com" << "";
        QTest::newRow("title padded with blanks")
            << "Team agenda" + blanks + "https://evil.example/login" << "https://evil.example/login" << "evil.example";
        // Naming the right host in words is not enough: the text has to be the address and nothing
        // else for the destination to be left out.
        QTest::newRow("title that names the host")
            << "Agenda on docs.example: https://docs.example/a" << "https://docs.example/a" << "docs.example";
        QTest::newRow("title that is another URL")
            << "https://bank.example/login" << "https://evil.example/login" << "evil.example";
        // "bank.example:" has the form of a scheme, since dots are allowed in one. Dropping it as
        // such would leave text equal to the address and hide the real host.
        QTest::newRow("word and colon before it are no scheme")
            << "bank.example:www.evil.example" << "http://www.evil.example" << "www.evil.example";
        QTest::newRow("IDN host: the ASCII host it goes to")
            << "https://bücher.example/x" << "https://bücher.example/x" << "xn--bcher-kva.example";
        QTest::newRow("look-alike letters")
            << "https://аpple.example" << "https://аpple.example" << "xn--pple-43d.example";
        // The long s maps to "s" in the ASCII host, and case folding would do the same to the
        // text, making the two look equal. The destination must still appear.
        QTest::newRow("long s is no s") << "https://paypaſ.example" << "https://paypaſ.example" << "paypas.example";
        // The text already shows the ASCII host that the URL resolves to, so nothing needs to be
        // added.
        QTest::newRow("title in ASCII form") << "https://xn--bcher-kva.example/x" << "https://bücher.example/x" << "";
        QTest::newRow("port kept beside a title") << "Room http://docs.example:8080/" << "http://docs.example:8080/" << "docs.example:8080";
        // clang-format on
    }

    void shownDestination()
    {
        QFETCH(QString, visible);
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(shownLinkDestination(visible, QUrl(url, QUrl::TolerantMode)), shown);
    }

    void following()
    {
        QList<QUrl> opened;
        bool accepts = true;
        // Captures accepts by reference, so changing it later alters the answer of this same
        // opener.
        const LinkOpener opener = [&](const QUrl &url) {
            opened.append(url);
            return accepts;
        };
        const EventLink web = eventLinks(u"https://a.example").first();
        const EventLink other = eventLinks(u"zoommtg://zoom.us/j").first();
        const EventLink file = eventLinks(u"file:///etc/passwd").first();

        QCOMPARE(followLink(web, false, opener), LinkFollowResult::opened);
        QCOMPARE(followLink(other, false, opener), LinkFollowResult::needsConfirmation);
        // Confirmation does not override a refusal: even with true the file link stays closed.
        QCOMPARE(followLink(file, true, opener), LinkFollowResult::refused);
        // The opener has run once in three calls; asking and refusing never reached it.
        QCOMPARE(opened, QList<QUrl>{web.url});

        QCOMPARE(followLink(other, true, opener), LinkFollowResult::opened);
        QCOMPARE(opened.last(), other.url);
        accepts = false;
        // The opener is called but declines, which counts as failed and not as refused.
        QCOMPARE(followLink(web, false, opener), LinkFollowResult::failed);
        // An opener without a function behind it gives the same result.
        QCOMPARE(followLink(web, false, LinkOpener()), LinkFollowResult::failed);
    }
};

QTEST_MAIN(EventLinksTest)
#include "tst_event_links.moc"
