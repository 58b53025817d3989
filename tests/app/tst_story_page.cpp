// The story page in a real window: a weekday heading of the month grid opens its story with
// the title, the first picture and the paragraphs; a related link opens the other story in
// place; Escape and the backdrop close it; a story the catalogue lacks reads as unavailable;
// a hovered heading previews the story's picture; the year wheel names what it hovers by the
// story's title.
#include "WindowFixture.h"

#include "app/shell/StoryOverlay.h"
#include "stories/CalendarLoreCatalogue.h"

#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class StoryPageTest : public QObject
{
    Q_OBJECT

    std::optional<CalendarLoreCatalogue> m_catalogue = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));
    std::unique_ptr<WindowHarness> m_w;

    StoryOverlay &story() const { return m_w->root().story(); }
    QString text(const QString &name) const
    {
        QObject *item = m_w->find(name);
        return item ? item->property("text").toString() : QString();
    }
    // The named item of the weekday heading whose story has this key.
    QString weekdayHeading(const QString &key) const
    {
        for (int i = 0; i < 7; ++i) {
            const QString name = QStringLiteral("weekdayHeader-%1").arg(i);
            QQuickItem *header = m_w->item(name);
            if (header && header->property("weekday").isValid()) {
                const auto day = lunarWeekday::fromNumber(header->property("weekday").toInt());
                if (day && QStringLiteral("weekday-") + lunarWeekday::scriptKey(*day) == key)
                    return name;
            }
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_catalogue);
        m_w = std::make_unique<WindowHarness>();
        m_w->h.loreCatalogue = &*m_catalogue;
        QVERIFY(m_w->open());
    }
    void cleanup() { m_w.reset(); }

    void weekdayHeadingOpensItsStory()
    {
        const CalendarLoreCatalogue &catalogue = *m_catalogue;
        const QString monday = weekdayHeading(QStringLiteral("weekday-monday"));
        QVERIFY(!monday.isEmpty());
        QVERIFY(m_w->click(monday));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));

        const CalendarLoreCatalogue::Story *record = catalogue.story(QStringLiteral("weekday-monday"));
        QVERIFY(record);
        QCOMPARE(text(QStringLiteral("calendar-story-title")), record->title);
        QCOMPARE(text(QStringLiteral("calendar-story-eyebrow")), record->category);
        const QStringList paragraphs = catalogue.paragraphs(*record);
        QVERIFY(!paragraphs.isEmpty());
        // Every paragraph is on the page, headings as written and body text as rich text.
        QCOMPARE(story().paragraphs().size(), paragraphs.size());
        int bodies = 0;
        for (int i = 0; i < paragraphs.size(); ++i) {
            const bool heading = paragraphs[i].startsWith(QLatin1String("### "));
            const QString name = heading ? story().paragraphs()[i].toMap().value(QStringLiteral("name")).toString()
                                         : QStringLiteral("calendar-story-paragraph-%1").arg(i);
            QVERIFY2(m_w->shows(name), qPrintable(name));
            if (heading) {
                QCOMPARE(text(name), paragraphs[i].mid(4));
            } else {
                ++bodies;
                QVERIFY(!m_w->item(name)->property("text").toString().isEmpty());
            }
        }
        QVERIFY(bodies > 0);

        // The gallery's first picture, one of the story's, loaded and drawn; the story's
        // narration is offered.
        QTRY_VERIFY(m_w->item(QStringLiteral("calendar-story-hero-picture")));
        QQuickItem *hero = m_w->item(QStringLiteral("calendar-story-hero-picture"));
        QVERIFY(hero->isVisible());
        const QString shown = hero->property("source").toUrl().toLocalFile();
        QVERIFY2(std::any_of(record->images.begin(), record->images.end(),
                             [&](const auto &image) { return shown.endsWith(image.path); }),
                 qPrintable(shown));
        QTRY_COMPARE(hero->property("status").toInt(), 1); // Image.Ready
        QVERIFY(m_w->shows(QStringLiteral("calendar-story-narration")));
        m_w->settle();
        const QImage frame = m_w->window().grabWindow();
        const QPoint middle = m_w->sceneRect(hero).center().toPoint() * frame.devicePixelRatio();
        QVERIFY(frame.pixelColor(middle) != QColor::fromRgbF(0.09f, 0.09f, 0.09f));

        // A related story opens in place.
        QVERIFY(!record->related.isEmpty());
        const QString relatedKey = record->related.first();
        const CalendarLoreCatalogue::Story *related = catalogue.story(relatedKey);
        QVERIFY(related);
        QVERIFY(m_w->shows(QStringLiteral("calendar-story-continue")));
        const QString link = QStringLiteral("calendar-story-related-") + CalendarLoreTopic::story(relatedKey).id();
        QQuickItem *linkItem = m_w->item(link);
        QVERIFY(linkItem);
        QVERIFY(linkItem->window());
        // Scrolled down to the link, as a reader would.
        QQuickItem *scroller = m_w->item(QStringLiteral("calendar-story-scroller"));
        QVERIFY(scroller);
        const qreal linkY = linkItem->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        scroller->setProperty("contentY", std::max<qreal>(0, linkY - 100));
        QVERIFY(m_w->click(link));
        QTRY_COMPARE(text(QStringLiteral("calendar-story-title")), related->title);
        QCOMPARE(story().storyID(), CalendarLoreTopic::story(relatedKey).id());

        // Escape closes it.
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(!story().isOpen());
        QTRY_VERIFY(!m_w->shows(QStringLiteral("calendar-story-page")));
    }

    void backdropClosesAndPageKeepsItsClicks()
    {
        story().openCalendarLore(CalendarLoreTopic::weekday(LunarWeekday::sunday));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        // A click on the page's text does not close it.
        QVERIFY(m_w->click(QStringLiteral("calendar-story-eyebrow")));
        QVERIFY(story().isOpen());
        const QRectF page = m_w->sceneRect(m_w->item(QStringLiteral("calendar-story-page")));
        QVERIFY(page.left() >= 12);
        m_w->click(QPoint(int(page.left()) / 2, int(page.center().y())));
        QTRY_VERIFY(!story().isOpen());
    }

    // A weekday heading under the pointer floats its story's first picture beside it.
    void hoveredHeadingPreviewsTheStoryPicture()
    {
        const QString monday = weekdayHeading(QStringLiteral("weekday-monday"));
        QVERIFY(!monday.isEmpty());
        m_w->settle();
        const QPoint at = m_w->sceneRect(m_w->item(monday)).center().toPoint();
        QTest::mouseMove(&m_w->window(), at + QPoint(0, 40));
        QTest::mouseMove(&m_w->window(), at);
        QTest::mouseMove(&m_w->window(), at + QPoint(1, 0));
        QTRY_VERIFY(story().showsHoverPreview());
        QVERIFY(!story().hoverImage().isNull());
        QTRY_VERIFY(m_w->shows(QStringLiteral("loreHoverPreview")));
        const QRectF preview = m_w->sceneRect(m_w->item(QStringLiteral("loreHoverPreview")));
        QCOMPARE(preview.left(), std::min(at.x() + 17.0, m_w->window().width() - preview.width()));
    }

    // With the catalogue, the wheel names the Sun by its story's title; without one it stays
    // "Sol" (the year surface's own test).
    void yearWheelNamesTheSunByItsStory()
    {
        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("yearWheel")));
        QQuickItem *wheel = m_w->item(QStringLiteral("yearWheel"));
        const QPoint centre = m_w->sceneRect(wheel).center().toPoint();
        QTRY_VERIFY(m_w->root().model().projection());
        m_w->settle();
        QTest::mouseMove(&m_w->window(), centre + QPoint(120, 0));
        QTest::mouseMove(&m_w->window(), centre);
        QTRY_VERIFY(m_w->shows(QStringLiteral("hoverBubble")));
        const CalendarLoreCatalogue::Story *sol = m_catalogue->story(QStringLiteral("entity-sol"));
        QVERIFY(sol);
        QTRY_COMPARE(text(QStringLiteral("hoverBubbleText")), sol->title);
    }

    void closeButtonAndMissingStory()
    {
        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("feast-nothing-here")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        QCOMPARE(text(QStringLiteral("calendar-story-title")), QStringLiteral("Story unavailable"));
        QCOMPARE(text(QStringLiteral("calendar-story-eyebrow")), QString());
        QVERIFY(!m_w->shows(QStringLiteral("calendar-story-hero-picture")));
        QVERIFY(!m_w->shows(QStringLiteral("calendar-story-narration")));
        QVERIFY(!m_w->shows(QStringLiteral("calendar-story-continue")));
        QVERIFY(!m_w->find(QStringLiteral("calendar-story-paragraph-0")));
        QVERIFY(m_w->click(QStringLiteral("calendar-story-close")));
        QTRY_VERIFY(!story().isOpen());
    }
};

QTEST_MAIN(StoryPageTest)
#include "tst_story_page.moc"
