/*
 * Checks the steps that turn a story into page content. Inline markdown becomes a small set of
 * rich-text tags, each paragraph is sorted into lead, body or heading, and lorePageContent joins
 * these with the catalogue's titles, pictures and related links. The content test writes a real
 * article and picture to a temporary folder, because the catalogue points to files under its base
 * URL. The last table covers the page's size within the area it is given.
 */
#include "LoreFixture.h"
#include "stories/CalendarLoreMarkdown.h"
#include "stories/CalendarLorePage.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace brisvane;
using namespace brisvane::testing;
using Kind = CalendarLorePageParagraph::Kind;

namespace {

// Body text as the page lays it out, 5 points apart between lines.
QString spaced(const QString &html)
{
    // Compared character for character with the page's output, so a change to the spacing there
    // has to be repeated here. Lead and body text is wrapped like this, headings are not.
    return QStringLiteral("<div style=\"line-height: 5px; -qt-line-height-type: line-distance\">") + html +
        QStringLiteral("</div>");
}

} // namespace

class TestLorePage : public QObject
{
    Q_OBJECT

private slots:
    void markdown_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("html");
        // clang-format off
        QTest::newRow("plain") << "A quiet night." << "A quiet night.";
        QTest::newRow("emphasis") << "the *old* moon and _young_ one" << "the <i>old</i> moon and <i>young</i> one";
        QTest::newRow("strong") << "**Wolf** and __Snow__" << "<b>Wolf</b> and <b>Snow</b>";
        // Marks nest: the inner single star closes before the outer pair does.
        QTest::newRow("strong holds emphasis") << "**a *b* c**" << "<b>a <i>b</i> c</b>";
        // Text inside code marks is still escaped, so a tag written there shows as text.
        QTest::newRow("code escapes its text") << "`<b>` stays" << "<code>&lt;b&gt;</code> stays";
        // The ampersand in the target has to become an entity, as it ends up inside an href
        // attribute.
        QTest::newRow("https link") << "see [the sky](https://example.org/a?b=1&c=2)"
                                    << "see <a href=\"https://example.org/a?b=1&amp;c=2\">the sky</a>";
        // Only https targets become links. With http, javascript or file targets the label is kept
        // as text and the target is dropped.
        QTest::newRow("http link is its label") << "[old](http://example.org)" << "old";
        // The target holds its own pair of parentheses. Ending it at the first closing one would
        // leave a stray parenthesis after the label.
        QTest::newRow("script link is its label") << "[x](javascript:alert(1))" << "x";
        QTest::newRow("parentheses inside a target") << "[w](https://e.org/a_(b)) after" << "<a href=\"https://e.org/a_(b)\">w</a> after";
        QTest::newRow("file link is its label") << "[f](file:///etc/passwd)" << "f";
        QTest::newRow("link label keeps emphasis") << "[*a*](https://e.org)" << "<a href=\"https://e.org\"><i>a</i></a>";
        QTest::newRow("html is escaped") << "<img src=x onerror=y> & \"q\"" << "&lt;img src=x onerror=y&gt; &amp; &quot;q&quot;";
        // A mark without a partner is printed as typed and does not swallow the text after it.
        QTest::newRow("unclosed marks stay") << "2 * 3 and **open and `tick" << "2 * 3 and **open and `tick";
        QTest::newRow("blank after mark is no emphasis") << "a * b * c" << "a * b * c";
        QTest::newRow("unclosed bracket stays") << "[label](https://e.org" << "[label](https://e.org";
        // Only inline marks are understood here. Block marks stay as text, and a newline becomes a
        // line break.
        QTest::newRow("block syntax is plain") << "# Title\n- item\n> quote" << "# Title<br/>- item<br/>&gt; quote";
        // In the article this reads as a backslash before each star. The backslashes go and the
        // stars stay.
        QTest::newRow("backslash escapes a mark") << "\\*not\\*" << "*not*";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }
    void markdown()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, html);
        QCOMPARE(loreInlineMarkdownHtml(markdown), html);
    }

    void paragraphs_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<int>("position");
        // Passed as int, so that the Kind enum needs no metatype of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("objectName");
        // clang-format off
        QTest::newRow("lead") << "First *words*" << 0 << int(Kind::lead) << spaced("First <i>words</i>") << "calendar-story-paragraph-0";
        QTest::newRow("body") << "Later" << 2 << int(Kind::body) << spaced("Later") << "calendar-story-paragraph-2";
        // Position 0 makes a lead only of ordinary text. Heading text is also left as written, so
        // its stars are not turned into emphasis.
        QTest::newRow("heading at 0 is no lead") << "### Old *names*" << 0 << int(Kind::heading) << "Old *names*" << "calendar-story-heading-0";
        QTest::newRow("heading") << "### Names" << 3 << int(Kind::heading) << "Names" << "calendar-story-heading-3";
        // This heading gets a fixed object name in place of its position, so it can be found
        // wherever it stands in the article.
        QTest::newRow("sources heading") << "### Notes and Sources" << 5 << int(Kind::heading) << "Notes and Sources" << "calendar-story-sources";
        QTest::newRow("sources is case-sensitive") << "### sources" << 4 << int(Kind::heading) << "sources" << "calendar-story-heading-4";
        // Exactly three marks and a blank make a heading. Without the blank, or with two marks,
        // the line stays body text with its marks showing.
        QTest::newRow("no blank after marks") << "###Names" << 1 << int(Kind::body) << spaced("###Names") << "calendar-story-paragraph-1";
        QTest::newRow("two marks") << "## Names" << 1 << int(Kind::body) << spaced("## Names") << "calendar-story-paragraph-1";
        // clang-format on
    }
    void paragraphs()
    {
        QFETCH(QString, paragraph);
        QFETCH(int, position);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, objectName);
        const CalendarLorePageParagraph p = lorePageParagraph(paragraph, position);
        QCOMPARE(int(p.kind), kind);
        QCOMPARE(p.text, text);
        QCOMPARE(p.objectName, objectName);
    }

    void content()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("stories")));
        // The name has to match the article path that loreStoryJson writes, and likewise for the
        // picture below.
        QFile article(dir.filePath(QStringLiteral("stories/a.md")));
        QVERIFY(article.open(QIODevice::WriteOnly));
        // Blank lines separate the paragraphs, so this gives three: a lead at 0, a heading at 1
        // and a body at 2.
        article.write("Lead *text*.\n\n### More\n\nBody.\n");
        // Closing writes out the buffered text, which must be on disk before the page reads the
        // article.
        article.close();
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
        // The picture file is created empty; the test looks only at the URL that the page gives
        // for it.
        QFile picture(dir.filePath(QStringLiteral("pictures/a-1.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();

        QJsonObject wolf = loreStoryJson(QStringLiteral("Wolf Moon"));
        wolf[QStringLiteral("subtitle")] = QStringLiteral("First moon");
        wolf[QStringLiteral("related")] = QJsonArray{QStringLiteral("month-2"), QStringLiteral("event-missing")};
        // toObject returns a copy, so the changed audio object has to be put back into the story
        // afterwards.
        QJsonObject audio = wolf[QStringLiteral("audio")].toObject();
        // This revision is what makes the page ask for the audio to be remade. The Snow Moon story
        // keeps the fixture's audio and must not ask.
        audio[QStringLiteral("textRevision")] = 2;
        wolf[QStringLiteral("audio")] = audio;
        QJsonObject snow = loreStoryJson(QStringLiteral("Snow Moon"));
        snow[QStringLiteral("related")] = QJsonArray{};
        snow[QStringLiteral("images")] = QJsonArray{};
        const QJsonObject stories{{QStringLiteral("month-1"), wolf}, {QStringLiteral("month-2"), snow}};
        // The base URL ends with a slash so that it names a folder. Without it, resolving a
        // relative path would replace the last folder name.
        auto catalogue =
            CalendarLoreCatalogue::fromData(loreCatalogueJson(stories), QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
        QVERIFY(catalogue);

        const CalendarLorePageContent page = lorePageContent(CalendarLoreTopic::story(QStringLiteral("month-1")), &*catalogue);
        QCOMPARE(page.title, QStringLiteral("Wolf Moon"));
        QCOMPARE(page.eyebrow, QStringLiteral("Moon"));
        QCOMPARE(page.subtitle, QStringLiteral("First moon"));
        QVERIFY(page.audioNeedsRemaking);
        QVERIFY(page.heroImage);
        QVERIFY(page.heroImage->toLocalFile().endsWith(QLatin1String("pictures/a-1.png")));
        QCOMPARE(page.paragraphs.size(), 3);
        QCOMPARE(page.paragraphs[0].text, spaced(QStringLiteral("Lead <i>text</i>.")));
        QCOMPARE(page.paragraphs[1].kind, Kind::heading);
        QCOMPARE(page.paragraphs[2].kind, Kind::body);
        // Every related key is a link in order; one the catalogue lacks reads as a missing story.
        QCOMPARE(page.related.size(), 2);
        QCOMPARE(page.related[0].key, QStringLiteral("month-2"));
        QCOMPARE(page.related[0].title, QStringLiteral("Snow Moon"));
        // A related link carries the same id as a topic made from its key, so the two can be
        // matched.
        QCOMPARE(page.related[0].id, CalendarLoreTopic::story(QStringLiteral("month-2")).id());
        QCOMPARE(page.related[1].key, QStringLiteral("event-missing"));
        QCOMPARE(page.related[1].title, QStringLiteral("Story unavailable"));
        QCOMPARE(page.related[1].id, QStringLiteral("story-event-missing"));

        const CalendarLorePageContent snowPage =
            lorePageContent(CalendarLoreTopic::story(QStringLiteral("month-2")), &*catalogue);
        QVERIFY(!snowPage.audioNeedsRemaking);
        QVERIFY(!snowPage.heroImage);
        QVERIFY(snowPage.related.isEmpty());

        // The whole value is compared, so apart from the title every field must keep its default.
        CalendarLorePageContent missing;
        missing.title = QStringLiteral("Story unavailable");
        QCOMPARE(lorePageContent(CalendarLoreTopic::story(QStringLiteral("nothing")), &*catalogue), missing);
        // Without a catalogue even a valid month gives the unavailable page and not a crash on the
        // null pointer.
        QCOMPARE(lorePageContent(CalendarLoreTopic::month(1), nullptr), missing);
    }

    void frame_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("compact");
        // The width loses 24 points, 700 to 676. The height would be 776 but is capped at 760.
        QTest::newRow("tall area") << QSizeF(700, 800) << QSizeF(676, 760) << false;
        // Both sides reach their caps here, 690 wide and 760 high.
        QTest::newRow("largest") << QSizeF(1000, 1000) << QSizeF(690, 760) << false;
        // 20 less 24 would be negative, so each side is held at 1 at the least.
        QTest::newRow("tiny") << QSizeF(20, 20) << QSizeF(1, 1) << true;
        // The area's width decides, not the page's: 599 is compact and 600 is not, although both
        // pages come out narrower than 600.
        QTest::newRow("599 is compact") << QSizeF(599, 700) << QSizeF(575, 676) << true;
        QTest::newRow("600 is regular") << QSizeF(600, 700) << QSizeF(576, 676) << false;
    }
    void frame()
    {
        QFETCH(QSizeF, area);
        QFETCH(QSizeF, size);
        QFETCH(bool, compact);
        // The extra parentheses are needed because braces do not shield the comma in the
        // initialiser from the QCOMPARE macro.
        QCOMPARE(lorePageFrame(area), (CalendarLorePageFrame{.size = size, .compact = compact}));
    }
};

QTEST_GUILESS_MAIN(TestLorePage)
#include "tst_lore_page.moc"
