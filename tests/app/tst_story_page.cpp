// The story page in a real window: a weekday heading of the month grid opens its story with
// the title, the first picture and the paragraphs; a related link opens the other story in
// place; Escape and the backdrop close it; a story the catalogue lacks reads as unavailable;
// a hovered heading previews the story's picture; the year wheel names what it hovers by the
// story's title. The page floats modal over the window, its corners round and its shadow cast,
// with Tab going round its controls.
#include "WindowFixture.h"

#include "../stories/LoreFixture.h"
#include "app/shell/LoreOverlay.h"
#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreImage.h"
#include "stories/CalendarLoreImageCycle.h"
#include "support/ProjectionFixtures.h"
#include "support/TabWalk.h"
#include "support/ViewHarness.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

Q_DECLARE_METATYPE(brisvane::CalendarLoreTopic)

namespace {

// A tenth of a second of silence, 8 kHz mono 16-bit PCM.
QByteArray silentWav()
{
    const QByteArray samples(1600, '\0');
    QByteArray wav;
    const auto u32 = [&](quint32 v) {
        wav.append(char(v & 0xff)).append(char(v >> 8 & 0xff)).append(char(v >> 16 & 0xff)).append(char(v >> 24));
    };
    const auto u16 = [&](quint16 v) { wav.append(char(v & 0xff)).append(char(v >> 8)); };
    wav.append("RIFF");
    u32(36 + quint32(samples.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(samples.size()));
    return wav + samples;
}

// Within a step of 8-bit rounding.
bool sameColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// A picture of one bright colour, as a PNG.
QByteArray picturePng(const QColor &colour)
{
    QImage image(480, 270, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool isMagenta(const QColor &c) { return c.red() > 200 && c.green() < 80 && c.blue() > 200; }

QString nameOf(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(nothing)");
    return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
}

// The words of a long paragraph, wrapping to several lines on the page.
const QByteArray longParagraph =
    QByteArray("The wolves sing under the first moon of winter, and the fjord answers. ").repeated(8);

} // namespace

class LorePageTest : public QObject
{
    Q_OBJECT

    std::optional<CalendarLoreCatalogue> m_catalogue = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));
    // A Lore folder of a test's own, outliving the window that reads it.
    std::optional<QTemporaryDir> m_ownLore;
    std::optional<CalendarLoreCatalogue> m_ownCatalogue;
    std::unique_ptr<WindowHarness> m_w;

    LoreOverlay &story() const { return m_w->root().story(); }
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

    // Reopens the window over a Lore folder of the test's own: these stories, one text
    // ("stories/a.md") for all of them and the given files.
    bool openOwnLore(const QJsonObject &stories, QHash<QString, QByteArray> files = {})
    {
        const QTemporaryDir &dir = m_ownLore.emplace();
        const QDir lore(dir.path());
        if (!dir.isValid() || !lore.mkpath(QStringLiteral("stories")) || !lore.mkpath(QStringLiteral("pictures")) ||
            !lore.mkpath(QStringLiteral("narration")))
            return false;
        if (!files.contains(QStringLiteral("stories/a.md")))
            files.insert(QStringLiteral("stories/a.md"), "Lead text.\n");
        files.insert(QStringLiteral("catalog.json"), loreCatalogueJson(stories));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile file(lore.filePath(it.key()));
            if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
                return false;
        }
        m_w.reset();
        m_ownCatalogue = CalendarLoreCatalogue::load(dir.path());
        if (!m_ownCatalogue)
            return false;
        m_w = std::make_unique<WindowHarness>();
        m_w->h.loreCatalogue = &*m_ownCatalogue;
        return m_w->open();
    }

    // The open page's gallery, once the one of an earlier story has gone.
    QQuickItem *shownGallery() const
    {
        QQuickItem *gallery = m_w->item(QStringLiteral("calendar-story-gallery"));
        return gallery && gallery->window() ? gallery : nullptr;
    }

    // Brings the pointer from below onto the middle of the named item, where it rests; gives
    // where it rests.
    QPoint restOn(const QString &name)
    {
        m_w->settle();
        const QPoint at = m_w->sceneRect(m_w->item(name)).center().toPoint();
        QTest::mouseMove(&m_w->window(), at + QPoint(0, 40));
        QTest::mouseMove(&m_w->window(), at);
        QTest::mouseMove(&m_w->window(), at + QPoint(1, 0));
        return at;
    }

    // Scrolls the open page down to the named related link, as a reader would, and clicks it.
    bool clickRelated(const QString &link)
    {
        m_w->settle();
        QQuickItem *linkItem = m_w->item(link);
        QQuickItem *scroller = m_w->item(QStringLiteral("calendar-story-scroller"));
        if (!linkItem || !linkItem->window() || !scroller)
            return false;
        const qreal linkY = linkItem->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        scroller->setProperty("contentY", std::max<qreal>(0, linkY - 100));
        return m_w->click(link);
    }

    // The colour drawn in the middle of the gallery's band.
    QColor bandColour() const
    {
        QQuickItem *gallery = shownGallery();
        if (!gallery)
            return {};
        m_w->settle();
        const QImage frame = m_w->window().grabWindow();
        const QRectF band = m_w->sceneRect(gallery);
        const double height = gallery->property("bandHeight").toDouble();
        const QPoint middle = QPointF(band.center().x(), band.top() + height / 2).toPoint() * frame.devicePixelRatio();
        return frame.pixelColor(middle);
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
        QVERIFY(clickRelated(QStringLiteral("calendar-story-related-") + CalendarLoreTopic::story(relatedKey).id()));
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
        // The window's own backdrop, lighter than the presentation's, and its frame.
        QAccessibleInterface *backdrop =
            QAccessible::queryAccessibleInterface(m_w->item(QStringLiteral("calendar-story-outside")));
        QVERIFY(backdrop);
        QCOMPARE(backdrop->text(QAccessible::Name), QStringLiteral("Close calendar story from outside"));
        const QImage frame = m_w->window().grabWindow();
        const QColor dimmed = frame.pixelColor(QPoint(4, int(page.center().y())) * frame.devicePixelRatio());
        QVERIFY2(dimmed.alpha() == 255 && qMax(dimmed.red(), qMax(dimmed.green(), dimmed.blue())) > 0,
                 "the backdrop hides the window");
        QCOMPARE(m_w->item(QStringLiteral("calendar-story-frame"))->property("radius").toDouble(), 20.0);
        m_w->click(QPoint(int(page.left()) / 2, int(page.center().y())));
        QTRY_VERIFY(!story().isOpen());
    }

    // A weekday heading under the pointer floats its story's first picture beside it.
    void hoveredHeadingPreviewsTheStoryPicture()
    {
        const QString monday = weekdayHeading(QStringLiteral("weekday-monday"));
        QVERIFY(!monday.isEmpty());
        const QPoint at = restOn(monday);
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

    // Whatever topic leads to a story, the page opens on the picture its preview showed:
    // the preview's reservation is the gallery's first draw, opening after opening.
    void pageOpensOnThePreviewedPicture_data()
    {
        QTest::addColumn<CalendarLoreTopic>("topic");
        QTest::newRow("weekday") << CalendarLoreTopic::weekday(LunarWeekday::thursday);
        QTest::newRow("feast") << CalendarLoreTopic::event(makeEvent("yule-2025", "holy_day", "2025-12-21", "Jól", {"Jól"}));
        QTest::newRow("sun") << CalendarLoreTopic::article(QStringLiteral("sol"));
        QTest::newRow("moon sign") << CalendarLoreTopic::story(QStringLiteral("event-full-moon"));
        QTest::newRow("month") << CalendarLoreTopic::month(1);
    }

    void pageOpensOnThePreviewedPicture()
    {
        QFETCH(CalendarLoreTopic, topic);
        const CalendarLoreCatalogue::Story *record = topic.record(*m_catalogue);
        QVERIFY(record && record->images.size() >= 2);
        CalendarLoreGalleryCycles::resetForTesting(5);
        for (int opening = 0; opening < 6; ++opening) {
            story().previewCalendarLore(topic, {QPointF(40, 40)});
            QVERIFY(story().showsHoverPreview());
            const QImage previewed = story().hoverImage();
            story().openCalendarLore(topic);
            QTRY_VERIFY(shownGallery());
            const QString opened = shownGallery()->property("currentImageId").toString();
            QVERIFY(!opened.isEmpty());
            QCOMPARE(calendarLoreImage(calendarLoreImageURL(*m_catalogue, *record, opened)), std::optional(previewed));
            story().dismissCalendarLore();
            QTRY_VERIFY(!shownGallery());
        }
    }

    // A Friday story opens on the window's Friday artwork, drawn by its gallery: the weekday
    // heading on the one its preview showed, the Friday story reached from Freyja's link on a
    // fresh one; opening after opening, as the artworks take turns.
    void fridayStoriesOpenOnTheirArtwork()
    {
        const CalendarLoreCatalogue::Story *friday = m_catalogue->story(QStringLiteral("weekday-friday"));
        QVERIFY(friday);
        // The artwork the open page's gallery draws, as its picture file.
        const auto drawsArtwork = [&](int artwork) -> QString {
            const QString id = rawValue(allFreyjaArtworks[std::size_t(artwork)]);
            if (!shownGallery() || shownGallery()->property("currentImageId").toString() != id)
                return QStringLiteral("the gallery shows %1, not %2")
                    .arg(shownGallery() ? shownGallery()->property("currentImageId").toString() : QStringLiteral("nothing"), id);
            QQuickItem *picture = m_w->item(QStringLiteral("calendar-story-hero-picture"));
            const auto file = calendarLoreImageURL(*m_catalogue, *friday, id);
            if (!picture || !file || picture->property("source").toUrl() != *file)
                return QStringLiteral("the picture drawn is not %1's").arg(id);
            return {};
        };

        const QString heading = weekdayHeading(QStringLiteral("weekday-friday"));
        QVERIFY(!heading.isEmpty());
        for (int opening = 0; opening < 3; ++opening) {
            restOn(heading);
            QTRY_VERIFY(story().showsHoverPreview());
            const auto previewed = story().previewFreyjaArtwork();
            QVERIFY(previewed);
            const QImage shownInPreview = story().hoverImage();
            QVERIFY(m_w->click(heading));
            QTRY_VERIFY(shownGallery());
            QCOMPARE(story().storyID(), CalendarLoreTopic::weekday(LunarWeekday::friday).id());
            QCOMPARE(drawsArtwork(*previewed), QString());
            const auto drawn = calendarLoreImageURL(*m_catalogue, *friday, shownGallery()->property("currentImageId").toString());
            QVERIFY(drawn);
            QCOMPARE(calendarLoreImage(*drawn), std::optional(shownInPreview));
            story().dismissCalendarLore();
            QTRY_VERIFY(!shownGallery());
        }

        const QString fridayLink =
            QStringLiteral("calendar-story-related-") + CalendarLoreTopic::story(QStringLiteral("weekday-friday")).id();
        for (int opening = 0; opening < 3; ++opening) {
            story().openCalendarLore(CalendarLoreTopic::article(QStringLiteral("freyja")));
            QTRY_VERIFY(shownGallery());
            QVERIFY(clickRelated(fridayLink));
            QTRY_COMPARE(story().storyID(), CalendarLoreTopic::story(QStringLiteral("weekday-friday")).id());
            const auto drawn = story().selectedFreyjaArtwork();
            QVERIFY(drawn);
            QTRY_COMPARE(drawsArtwork(*drawn), QString());
            story().dismissCalendarLore();
            QTRY_VERIFY(!shownGallery());
        }
    }

    // The band is laid in the topic's accent, seen where a story has no picture; the slider
    // of the narration takes the page's tint.
    void bandAndSliderTakeTheirColours()
    {
        QJsonObject wolf = loreStoryJson(QStringLiteral("Wolf Moon"));
        wolf[QStringLiteral("moonNumber")] = 1;
        wolf[QStringLiteral("images")] = QJsonArray{};
        QVERIFY(openOwnLore(QJsonObject{{QStringLiteral("month-1"), wolf}}, {{QStringLiteral("narration/a.wav"), silentWav()}}));
        story().openCalendarLore(CalendarLoreTopic::month(1));
        QTRY_VERIFY(shownGallery());
        QCOMPARE(text(QStringLiteral("calendar-story-title")), QStringLiteral("Wolf Moon"));
        QCOMPARE(shownGallery()->height(), 290.0);
        const QColor band = bandColour();
        QVERIFY2(sameColour(band, QColor::fromRgbF(0.32f, 0.17f, 0.10f)), qPrintable(band.name()));
        QObject *slider = m_w->find(QStringLiteral("calendar-story-seek"));
        QVERIFY(slider);
        const QColor tint = QQmlProperty::read(slider, QStringLiteral("palette.highlight")).value<QColor>();
        QVERIFY2(sameColour(tint, QColor::fromRgbF(0.92f, 0.77f, 0.49f)), qPrintable(tint.name()));
    }

    // A related key the catalogue lacks is still a link, under the title of a missing story,
    // and opens that missing story; a story without a recording offers a disabled narration.
    void relatedKeysAndNarrationTheCatalogueLacks()
    {
        QJsonObject wolf = loreStoryJson(QStringLiteral("Wolf Moon"));
        wolf[QStringLiteral("related")] = QJsonArray{QStringLiteral("month-2")};
        wolf[QStringLiteral("audio")] =
            QJsonObject{{QStringLiteral("path"), QStringLiteral("narration/none.wav")}, {QStringLiteral("textRevision"), 3}};
        QVERIFY(openOwnLore(QJsonObject{{QStringLiteral("month-1"), wolf}}));
        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("month-1")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        QVERIFY(m_w->shows(QStringLiteral("calendar-story-narration")));
        QVERIFY(!m_w->item(QStringLiteral("calendar-story-read-aloud"))->isEnabled());
        QVERIFY(m_w->shows(QStringLiteral("calendar-story-continue")));
        const QString link = QStringLiteral("calendar-story-related-") + CalendarLoreTopic::story(QStringLiteral("month-2")).id();
        QVERIFY(m_w->shows(link));
        QQuickItem *label = m_w->item(link)->property("contentItem").value<QQuickItem *>();
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Story unavailable"));
        QVERIFY(m_w->click(link));
        QTRY_COMPARE(story().storyID(), CalendarLoreTopic::story(QStringLiteral("month-2")).id());
        QTRY_COMPARE(text(QStringLiteral("calendar-story-title")), QStringLiteral("Story unavailable"));
    }

    // Each story starts with a fresh narration player, whatever the last one did (here it
    // played, or failed to start where there is no sound device); closing the story ends it.
    void eachStoryStartsAFreshNarration()
    {
        QJsonObject second = loreStoryJson(QStringLiteral("Snow Moon"));
        second[QStringLiteral("audio")] =
            QJsonObject{{QStringLiteral("path"), QStringLiteral("narration/b.wav")}, {QStringLiteral("textRevision"), 3}};
        QVERIFY(
            openOwnLore(QJsonObject{{QStringLiteral("month-1"), loreStoryJson(QStringLiteral("Wolf Moon"))},
                                    {QStringLiteral("month-2"), second}},
                        {{QStringLiteral("narration/a.wav"), silentWav()}, {QStringLiteral("narration/b.wav"), silentWav()}}));
        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("month-1")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-read-aloud")));
        QPointer<QObject> first = m_w->find(QStringLiteral("calendar-story-narration"));
        QVERIFY(first);
        QVERIFY(m_w->click(QStringLiteral("calendar-story-read-aloud")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-play-pause")));

        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("month-2")));
        QTRY_COMPARE(text(QStringLiteral("calendar-story-title")), QStringLiteral("Snow Moon"));
        QTRY_VERIFY(!first);
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-read-aloud")));
        QVERIFY(m_w->item(QStringLiteral("calendar-story-read-aloud"))->isEnabled());
        QVERIFY(!m_w->shows(QStringLiteral("calendar-story-play-pause")));
        QVERIFY(!m_w->shows(QStringLiteral("calendar-story-narration-error")));

        QPointer<QObject> reading = m_w->find(QStringLiteral("calendar-story-narration"));
        QVERIFY(m_w->click(QStringLiteral("calendar-story-read-aloud")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-play-pause")));
        story().dismissCalendarLore();
        QTRY_VERIFY(!reading);
    }

    // Body text keeps 5 points of extra space between its lines: each line of a wrapped
    // paragraph, the lead and a later one, is laid out and drawn a font's line and 5 points
    // below the one before, and the paragraph is as tall as all its lines.
    void paragraphLinesAreSpaced()
    {
        QVERIFY(openOwnLore(QJsonObject{{QStringLiteral("month-1"), loreStoryJson(QStringLiteral("Wolf Moon"))}},
                            {{QStringLiteral("stories/a.md"), longParagraph + "\n\n" + longParagraph + "\n"}}));
        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("month-1")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-paragraph-1")));
        m_w->settle();
        for (const QString name : {"calendar-story-paragraph-0", "calendar-story-paragraph-1"}) {
            QQuickItem *paragraph = m_w->item(name);
            const int lines = paragraph->property("lineCount").toInt();
            QVERIFY2(lines >= 3, qPrintable(name));
            // The lead in a serif face, later paragraphs in the system's.
            const QFont font = paragraph->property("font").value<QFont>();
            const QString face = QFontInfo(font).family();
            if (name.endsWith(QLatin1Char('0')))
                QVERIFY2(QFontInfo(QFont(QStringLiteral("serif"))).family() == face, qPrintable(face));
            else
                QCOMPARE(face, QFontInfo(QGuiApplication::font()).family());
            const double step = QFontMetricsF(font).lineSpacing() + 5;
            QRectF first;
            QRectF last;
            QVERIFY(QMetaObject::invokeMethod(paragraph, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0)));
            const int end = paragraph->property("length").toInt() - 1;
            QVERIFY(QMetaObject::invokeMethod(paragraph, "positionToRectangle", Q_RETURN_ARG(QRectF, last), Q_ARG(int, end)));
            // Each line on average, from where the last one is drawn and from the height.
            const double drawnStep = (last.top() - first.top()) / (lines - 1);
            const double heightStep = paragraph->property("contentHeight").toDouble() / lines;
            const QString measured = QStringLiteral("%1: %2 lines %3 apart, %4 high each, font step %5")
                                         .arg(name)
                                         .arg(lines)
                                         .arg(drawnStep)
                                         .arg(heightStep)
                                         .arg(step);
            QVERIFY2(std::abs(drawnStep - step) < 1, qPrintable(measured));
            QVERIFY2(std::abs(heightStep - step) < 1, qPrintable(measured));
            QVERIFY2(paragraph->height() >= paragraph->property("contentHeight").toDouble(), qPrintable(measured));

            // As drawn: scrolled into view, each line's ink begins a step below the one before.
            QQuickItem *scroller = m_w->item(QStringLiteral("calendar-story-scroller"));
            auto *content = scroller->property("contentItem").value<QQuickItem *>();
            scroller->setProperty("contentY", paragraph->mapToItem(content, QPointF(0, 0)).y() - 60);
            m_w->settle();
            const QImage frame = m_w->window().grabWindow();
            const QRectF area = m_w->sceneRect(paragraph) & m_w->sceneRect(m_w->item(QStringLiteral("calendar-story-page")));
            QVERIFY(area.height() >= paragraph->height());
            QList<int> inkTops;
            bool inked = false;
            for (int y = int(area.top()); y < int(area.bottom()); ++y) {
                bool row = false;
                for (int x = int(area.left()); x < int(area.right()) && !row; ++x)
                    row = qGray(frame.pixel(QPoint(x, y) * frame.devicePixelRatio())) > 120;
                if (row && !inked)
                    inkTops << y;
                inked = row;
            }
            QCOMPARE(inkTops.size(), lines);
            const double inkStep = double(inkTops.last() - inkTops.first()) / (lines - 1);
            QVERIFY2(std::abs(inkStep - step) < 1, qPrintable(measured + QStringLiteral(", drawn %1 apart").arg(inkStep)));
        }
    }

    // The page's corners are round whatever lies at them: the picture band at the top, before
    // and after the page scrolls, is cut along the arcs and what lies behind shows there; the
    // page casts its shadow on the backdrop.
    void pageCornersAreRoundAndShadowed()
    {
        QJsonObject wolf = loreStoryJson(QStringLiteral("Wolf Moon"));
        QVERIFY(openOwnLore(
            QJsonObject{{QStringLiteral("month-1"), wolf}},
            {{QStringLiteral("pictures/a-1.png"), picturePng(QColor(255, 0, 255))},
             {QStringLiteral("stories/a.md"), longParagraph + "\n\n" + longParagraph + "\n\n" + longParagraph + "\n"}}));
        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("month-1")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-hero-picture")));
        QTRY_COMPARE(m_w->item(QStringLiteral("calendar-story-hero-picture"))->property("status").toInt(), 1); // Image.Ready
        const QRectF page = m_w->sceneRect(m_w->item(QStringLiteral("calendar-story-page")));
        const auto corners = [&](const QString &when) {
            m_w->settle();
            const QImage frame = m_w->window().grabWindow();
            const auto at = [&](double x, double y) {
                return frame.pixelColor((QPointF(x, y) * frame.devicePixelRatio()).toPoint());
            };
            QStringList faults;
            // Just inside each top corner, outside its arc: what lies behind.
            for (const QPointF inCorner : {QPointF(page.left() + 1, page.top() + 1), QPointF(page.left() + 4, page.top() + 3),
                                           QPointF(page.right() - 2, page.top() + 1), QPointF(page.right() - 4, page.top() + 4)})
                if (isMagenta(at(inCorner.x(), inCorner.y())))
                    faults << QStringLiteral("picture at %1,%2").arg(inCorner.x() - page.left()).arg(inCorner.y() - page.top());
            // Inside the arcs and along the top edge: the picture.
            for (const QPointF inside : {QPointF(page.left() + 9, page.top() + 9), QPointF(page.center().x(), page.top() + 1),
                                         QPointF(page.right() - 10, page.top() + 9), QPointF(page.left() + 1, page.top() + 40)})
                if (!isMagenta(at(inside.x(), inside.y())))
                    faults << QStringLiteral("no picture at %1,%2").arg(inside.x() - page.left()).arg(inside.y() - page.top());
            return faults.isEmpty() ? QString() : when + QStringLiteral(": ") + faults.join(QStringLiteral(", "));
        };
        QCOMPARE(corners(QStringLiteral("at the top")), QString());
        QQuickItem *scroller = m_w->item(QStringLiteral("calendar-story-scroller"));
        QVERIFY(scroller->property("contentHeight").toDouble() > scroller->height() + 120);
        scroller->setProperty("contentY", 120);
        QCOMPARE(corners(QStringLiteral("scrolled")), QString());

        // Beside the page's edge the backdrop lies in its shadow; far from it, not.
        QQuickItem *shadow = m_w->item(QStringLiteral("calendar-story-shadow"));
        QVERIFY(shadow && shadow->isVisible());
        const QPoint near = QPointF(page.left() - 3, page.center().y()).toPoint();
        const QPoint far = QPointF(page.left() - 45, page.center().y()).toPoint();
        const auto luminance = [&](const QImage &frame, QPoint at) { return qGray(frame.pixel(at * frame.devicePixelRatio())); };
        m_w->settle();
        const QImage shaded = m_w->window().grabWindow();
        shadow->setVisible(false);
        m_w->settle();
        const QImage bare = m_w->window().grabWindow();
        shadow->setVisible(true);
        QVERIFY2(luminance(bare, near) >= 30, "too dark behind the page to see a shadow");
        const double darkening = double(luminance(shaded, near)) / luminance(bare, near);
        QVERIFY2(darkening > 0.6 && darkening < 0.85, qPrintable(QString::number(darkening)));
        QVERIFY(std::abs(luminance(shaded, far) - luminance(bare, far)) <= 2);
    }

    // While a story is open the window beneath takes neither clicks nor keys: its controls are
    // off, a click on them reaches the backdrop, which closes the story, its shortcuts wait and
    // Tab stays on the page.
    void contentBeneathIsOffWhileAStoryIsOpen()
    {
        QQuickItem *toolbar = m_w->item(QStringLiteral("toolbar"));
        QVERIFY(toolbar && toolbar->isEnabled());
        const auto monday = CalendarLoreTopic::weekday(LunarWeekday::monday);
        story().openCalendarLore(monday);
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        QVERIFY(!toolbar->isEnabled());
        QVERIFY(!m_w->item(QStringLiteral("surface-Year"))->isEnabled());
        const DesktopSurface surface = m_w->root().surface();
        m_w->click(m_w->sceneRect(m_w->item(QStringLiteral("surface-Year"))).center().toPoint());
        QTRY_VERIFY(!story().isOpen());
        QCOMPARE(m_w->root().surface(), surface);
        QTRY_VERIFY(toolbar->isEnabled());

        story().openCalendarLore(monday);
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        QQuickItem *page = m_w->item(QStringLiteral("calendar-story-page"));
        m_w->key(Qt::Key_F, Qt::ControlModifier);
        for (int i = 0; i < 12; ++i) {
            m_w->key(Qt::Key_Tab);
            QQuickItem *focused = m_w->window().activeFocusItem();
            QVERIFY2(focused && page->isAncestorOf(focused), qPrintable(nameOf(focused)));
        }
        QVERIFY(!m_w->root().showingSearch());
    }

    // Tab goes round the open page's controls in reading order, the close button, "Read story
    // aloud" and each related link, with the focus ring round each; Backtab goes back.
    void tabGoesRoundThePage()
    {
        QJsonObject wolf = loreStoryJson(QStringLiteral("Wolf Moon"));
        wolf[QStringLiteral("related")] = QJsonArray{QStringLiteral("month-2"), QStringLiteral("event-full-moon")};
        QVERIFY(openOwnLore(QJsonObject{{QStringLiteral("month-1"), wolf},
                                        {QStringLiteral("month-2"), loreStoryJson(QStringLiteral("Snow Moon"))}},
                            {{QStringLiteral("narration/a.wav"), silentWav()}}));
        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("month-1")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-read-aloud")));
        QVERIFY(m_w->item(QStringLiteral("calendar-story-read-aloud"))->isEnabled());
        m_w->settle();
        QQuickWindow &window = m_w->window();
        QQuickItem *page = m_w->item(QStringLiteral("calendar-story-page"));
        auto *content = m_w->item(QStringLiteral("calendar-story-scroller"))->property("contentItem").value<QQuickItem *>();
        const QList<QQuickItem *> controls = controlsUnder(page);
        QStringList names;
        for (QQuickItem *control : controls)
            names << nameOf(control);
        QCOMPARE(
            names,
            (QStringList{QStringLiteral("calendar-story-close"), QStringLiteral("calendar-story-read-aloud"),
                         QStringLiteral("calendar-story-related-") + CalendarLoreTopic::story(QStringLiteral("month-2")).id(),
                         QStringLiteral("calendar-story-related-") +
                             CalendarLoreTopic::story(QStringLiteral("event-full-moon")).id()}));

        QStringList faults;
        QList<QRectF> places;
        const QList<QQuickItem *> stops = tabThrough(window, int(controls.size()) + 1, [&](QQuickItem *control) {
            m_w->settle();
            if (!control)
                return;
            places << control->mapRectToItem(content, QRectF(0, 0, control->width(), control->height()));
            if (!showsFocusRing(window, control))
                faults << nameOf(control) + QStringLiteral(": ") + focusRingFault(window);
        });
        QCOMPARE(nameOf(stops.first()), QStringLiteral("calendar-story-close"));
        QCOMPARE(stops.last(), stops.first());
        faults << tabWalkFaults(controls, stops, places, nameOf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        m_w->key(Qt::Key_Backtab);
        m_w->settle();
        QCOMPARE(nameOf(focusedControl(window)), names.last());
        QVERIFY(showsFocusRing(window, focusedControl(window)));

        // Return on a related link opens its story; Escape with the ring showing closes it
        // without a word from QML.
        failOnQmlWarnings();
        m_w->key(Qt::Key_Backtab);
        m_w->settle();
        QCOMPARE(nameOf(focusedControl(window)), names.at(2));
        m_w->key(Qt::Key_Return);
        QTRY_COMPARE(story().storyKey(), QStringLiteral("month-2"));
        m_w->key(Qt::Key_Tab);
        m_w->settle();
        QVERIFY(showsFocusRing(window, focusedControl(window)));
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(!story().isOpen());
        m_w->settle();
    }

    void closeButtonAndMissingStory()
    {
        story().openCalendarLore(CalendarLoreTopic::story(QStringLiteral("feast-nothing-here")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("calendar-story-page")));
        QCOMPARE(text(QStringLiteral("calendar-story-title")), QStringLiteral("Story unavailable"));
        QCOMPARE(text(QStringLiteral("calendar-story-eyebrow")), QString());
        QVERIFY(!m_w->shows(QStringLiteral("calendar-story-hero-picture")));
        // The band stays, in the accent of a story, and the narration is offered but disabled.
        QVERIFY(sameColour(bandColour(), QColor::fromRgbF(0.13f, 0.23f, 0.25f)));
        QVERIFY(m_w->shows(QStringLiteral("calendar-story-narration")));
        QVERIFY(m_w->shows(QStringLiteral("calendar-story-read-aloud")));
        QVERIFY(!m_w->item(QStringLiteral("calendar-story-read-aloud"))->isEnabled());
        QVERIFY(!m_w->shows(QStringLiteral("calendar-story-continue")));
        QVERIFY(!m_w->find(QStringLiteral("calendar-story-paragraph-0")));
        QVERIFY(m_w->click(QStringLiteral("calendar-story-close")));
        QTRY_VERIFY(!story().isOpen());
    }
};

QTEST_MAIN(LorePageTest)
#include "tst_story_page.moc"
