// The story page in a real window: a weekday heading of the month grid opens its story with
// the title, the first picture and the paragraphs; a related link opens the other story in
// place; Escape and the backdrop close it; a story the catalogue lacks reads as unavailable;
// a hovered heading previews the story's picture; the year wheel names what it hovers by the
// story's title.
#include "WindowFixture.h"

#include "../stories/LoreFixture.h"
#include "app/shell/StoryOverlay.h"
#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreImageCycle.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class StoryPageTest : public QObject
{
    Q_OBJECT

    std::optional<CalendarLoreCatalogue> m_catalogue = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));
    // A Lore folder of a test's own, outliving the window that reads it.
    std::optional<QTemporaryDir> m_ownLore;
    std::optional<CalendarLoreCatalogue> m_ownCatalogue;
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
    void cleanup()
    {
        m_w.reset();
        m_ownCatalogue.reset();
        m_ownLore.reset();
    }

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
        // The player is there when the build spoke the narration.
        QCOMPARE(m_w->shows(QStringLiteral("calendar-story-narration")), bool(BRISVANE_NARRATION_BUILT));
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
        QQuickItem *preview = m_w->item(QStringLiteral("loreHoverPreview"));
        QTRY_COMPARE(m_w->sceneRect(preview).left(), std::min(at.x() + 17.0, m_w->window().width() - preview->width()));
    }

    // The preview springs after the pointer to where the placement puts it: right of the
    // pointer, its top a little above it; with reduced motion it is there at once.
    void previewSpringsToItsPlace_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("spring") << false;
        QTest::newRow("reduced motion") << true;
    }

    void previewSpringsToItsPlace()
    {
        QFETCH(bool, reduceMotion);
        QQuickItem *layer = m_w->item(QStringLiteral("loreHoverLayer"));
        QVERIFY(layer);
        layer->setProperty("reduceMotion", reduceMotion);
        const QString monday = weekdayHeading(QStringLiteral("weekday-monday"));
        QVERIFY(!monday.isEmpty());
        m_w->settle();
        const QRectF heading = m_w->sceneRect(m_w->item(monday));
        const QPoint first = heading.center().toPoint();
        QTest::mouseMove(&m_w->window(), first + QPoint(0, 40));
        QTest::mouseMove(&m_w->window(), first);
        QTest::mouseMove(&m_w->window(), first + QPoint(1, 0));
        QTRY_VERIFY(story().showsHoverPreview());
        QQuickItem *preview = m_w->item(QStringLiteral("loreHoverPreview"));
        QVERIFY(preview);
        const QSizeF window = m_w->sceneRect(layer).size();
        const double side = std::max(120.0, window.width() / 7);
        const auto placed = [&](QPoint pointer) {
            return QPointF(std::min(std::max(0.0, pointer.x() + 16.0), std::max(0.0, window.width() - side)),
                           std::min(std::max(0.0, pointer.y() + 8 - 0.15 * side), std::max(0.0, window.height() - side)));
        };
        // It appears in place, without a slide.
        QTRY_COMPARE(preview->opacity(), 1.0);
        QCOMPARE(m_w->sceneRect(preview).topLeft(), placed(first + QPoint(1, 0)));
        QCOMPARE(preview->width(), side);

        // Along the heading to its left end: on its way at first, then settled in place.
        const QPoint second(int(heading.left()) + 2, first.y() - 3);
        QTest::mouseMove(&m_w->window(), second);
        QTRY_COMPARE(story().hoverPointer(), QPointF(second));
        const QPointF target = placed(second);
        QVERIFY(target != placed(first + QPoint(1, 0)));
        if (reduceMotion) {
            QCOMPARE(m_w->sceneRect(preview).topLeft(), target);
            QVERIFY(!preview->property("springing").toBool());
        } else {
            QVERIFY(preview->property("springing").toBool());
            QTRY_COMPARE(m_w->sceneRect(preview).topLeft(), target);
            QTRY_VERIFY(!preview->property("springing").toBool());
        }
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

    // The gallery's pictures move while their own window is active and freeze while another
    // window of the application is.
    void galleryFollowsItsWindowsActivation()
    {
        story().openCalendarLore(CalendarLoreTopic::weekday(LunarWeekday::monday));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        QQuickItem *gallery = m_w->item(QStringLiteral("calendar-story-gallery"));
        QVERIFY(gallery);
        const QString shown = gallery->property("currentImageId").toString();
        QVERIFY(!shown.isEmpty());
        QQuickItem *hero = m_w->item(QStringLiteral("calendar-story-hero-") + shown);
        QVERIFY(hero);
        QVERIFY(gallery->property("sceneActive").toBool());
        QVERIFY(hero->property("moving").toBool());

        QWindow other;
        other.resize(200, 200);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!m_w->window().isActive());
        QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        QTRY_VERIFY(!gallery->property("sceneActive").toBool());
        QVERIFY(!hero->property("moving").toBool());

        m_w->window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_w->window()));
        QTRY_VERIFY(gallery->property("sceneActive").toBool());
        QVERIFY(hero->property("moving").toBool());
    }

    // A story whose next picture cannot be read opens on one that loaded.
    void galleryOpensOnAPictureThatLoaded()
    {
        const QTemporaryDir &dir = m_ownLore.emplace();
        QVERIFY(dir.isValid());
        const QDir lore(dir.path());
        QVERIFY(lore.mkpath(QStringLiteral("stories")) && lore.mkpath(QStringLiteral("pictures")));
        QFile article(lore.filePath(QStringLiteral("stories/a.md")));
        QVERIFY(article.open(QIODevice::WriteOnly));
        article.write("Lead text.\n");
        article.close();
        QFile broken(lore.filePath(QStringLiteral("pictures/broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QImage good(300, 200, QImage::Format_RGB32);
        good.fill(Qt::darkCyan);
        QVERIFY(good.save(lore.filePath(QStringLiteral("pictures/good.png"))));
        QJsonObject wolf = loreStoryJson(QStringLiteral("Wolf Moon"));
        wolf[QStringLiteral("images")] = QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("broken")},
                                                                {QStringLiteral("path"), QStringLiteral("pictures/broken.png")},
                                                                {QStringLiteral("label"), QStringLiteral("Broken")}},
                                                    QJsonObject{{QStringLiteral("id"), QStringLiteral("good")},
                                                                {QStringLiteral("path"), QStringLiteral("pictures/good.png")},
                                                                {QStringLiteral("label"), QStringLiteral("Good")}}};
        QFile file(lore.filePath(QStringLiteral("catalog.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(loreCatalogueJson(QJsonObject{{QStringLiteral("month-1"), wolf}}));
        file.close();
        m_ownCatalogue = CalendarLoreCatalogue::load(dir.path());
        QVERIFY(m_ownCatalogue);

        // The story's cycle holds the unreadable picture next.
        const QString key = QStringLiteral("month-1");
        const QStringList ids{QStringLiteral("broken"), QStringLiteral("good")};
        bool brokenNext = false;
        for (std::uint64_t seed = 1; seed < 64 && !brokenNext; ++seed) {
            CalendarLoreGalleryCycles::resetForTesting(seed);
            brokenNext = CalendarLoreGalleryCycles::peek(key, ids) == QStringLiteral("broken");
        }
        QVERIFY(brokenNext);

        m_w.reset();
        m_w = std::make_unique<WindowHarness>();
        m_w->h.loreCatalogue = &*m_ownCatalogue;
        QVERIFY(m_w->open());
        story().openCalendarLore(CalendarLoreTopic::story(key));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        QCOMPARE(text(QStringLiteral("calendar-story-title")), QStringLiteral("Wolf Moon"));
        QQuickItem *gallery = m_w->item(QStringLiteral("calendar-story-gallery"));
        QVERIFY(gallery);
        QCOMPARE(gallery->property("currentImageId").toString(), QStringLiteral("good"));
        QVERIFY(m_w->shows(QStringLiteral("calendar-story-hero-good")));
        QQuickItem *picture = m_w->item(QStringLiteral("calendar-story-hero-picture"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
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
