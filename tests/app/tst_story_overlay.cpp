// The story open over a window and the preview of the story title under the pointer.
#include "app/shell/LoreOverlay.h"

#include <QTest>

using namespace brisvane;

namespace {

// Friday stories rotate three artworks in a fixed order here; months have pictures except
// month 13; artwork 2 has lost its file.
class FakeArt final : public LoreArt
{
public:
    // Counts the calls of nextFreyjaArtwork(), so a test can tell a fresh draw from a reused one.
    // Setting it beforehand picks the artwork that comes next.
    int draws = 0;
    bool usesFreyjaArtwork(const CalendarLoreTopic &topic) const override { return topic.weekdayValue() == LunarWeekday::friday; }
    std::optional<QImage> heroImage(const CalendarLoreTopic &topic) const override
    {
        // The width carries the month's number, so a test can recognise the picture by its size:
        // month 3 gives 103 pixels. A topic without a month number falls through to no picture, as
        // month 13 does.
        if (topic.monthNumber() && *topic.monthNumber() != 13)
            return picture(100 + *topic.monthNumber());
        return std::nullopt;
    }
    int nextFreyjaArtwork() override { return draws++ % 3; }
    std::optional<QImage> freyjaImage(int artwork) const override
    {
        // Artworks 0 and 1 come out 1 and 2 pixels wide, well apart from the month pictures, which
        // start at 101.
        return artwork == 2 ? std::nullopt : std::optional(picture(artwork + 1));
    }
    static QImage picture(int width)
    {
        QImage image(width, 1, QImage::Format_ARGB32);
        image.fill(Qt::white);
        return image;
    }
};

const CalendarLoreTopic friday = CalendarLoreTopic::weekday(LunarWeekday::friday);
const CalendarLoreTopic monday = CalendarLoreTopic::weekday(LunarWeekday::monday);
const CalendarLoreTopic moon3 = CalendarLoreTopic::month(3);
// A phase without a point stands for the pointer having left the topic; at() makes the one that
// carries a position.
const CalendarLoreHoverPhase ended{};
CalendarLoreHoverPhase at(double x, double y) { return {QPointF(x, y)}; }

} // namespace

class LoreOverlayTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeArt> m_art;
    // Built over *m_art and declared after it, so it is destroyed first when the test object goes.
    std::unique_ptr<LoreOverlay> m_story;

private Q_SLOTS:
    // Runs before each test function, so the draw count starts at 0 and no hover or open story
    // carries over.
    void init()
    {
        m_art = std::make_unique<FakeArt>();
        m_story = std::make_unique<LoreOverlay>(*m_art);
    }

    void fridayHoverAndOpenShareOneArtwork()
    {
        m_story->previewCalendarLore(friday, at(10, 10));
        QCOMPARE(m_story->previewFreyjaArtwork(), 0);
        QCOMPARE(m_story->hoverImage().width(), 1);
        QVERIFY(m_story->showsHoverPreview());
        m_story->previewCalendarLore(friday, ended);
        QVERIFY(!m_story->showsHoverPreview());
        // Coming back to the same topic must reuse the artwork already drawn. A second draw would
        // give artwork 1 and a count of 2.
        m_story->previewCalendarLore(friday, at(12, 10));
        QCOMPARE(m_story->previewFreyjaArtwork(), 0);
        QCOMPARE(m_art->draws, 1);

        // Opening takes over the previewed artwork and empties the preview's hold on it, so the
        // page shows what the pointer saw.
        m_story->openCalendarLore(friday);
        QCOMPARE(m_story->selectedFreyjaArtwork(), 0);
        QVERIFY(!m_story->previewFreyjaArtwork());
        QVERIFY(!m_story->hoveredLoreTopic());
        QCOMPARE(m_story->storyID(), friday.id());
        // The gallery opens on that artwork, over the Friday accent.
        QCOMPARE(m_story->preferredImageId(), QStringLiteral("friday-freyja-v1"));
        QCOMPARE(m_story->accent(), QColor::fromRgbF(0.12f, 0.27f, 0.25f));

        m_story->openCalendarLore(monday);
        QCOMPARE(m_story->preferredImageId(), QString());
        // Without a catalogue the rotation goes by the topic's id.
        QCOMPARE(m_story->cycleKey(), monday.id());
    }

    void fridayOpeningsDrawAfresh()
    {
        m_story->openCalendarLore(friday);
        QCOMPARE(m_story->selectedFreyjaArtwork(), 0);
        // No preview came before, so each opening draws for itself, even for the story already
        // open: first 0, then 1.
        m_story->openCalendarLore(friday);
        QCOMPARE(m_story->selectedFreyjaArtwork(), 1);
        // Closing lets go of the story's artwork; another story has no artwork and leaves a
        // drawn preview artwork for later.
        m_story->dismissCalendarLore();
        QVERIFY(!m_story->selectedFreyjaArtwork());
        // After 0 and 1 the rotation stands at 2, the artwork without a file; the check below
        // compares only its number and needs no picture.
        m_story->previewCalendarLore(friday, at(1, 1));
        const auto drawn = m_story->previewFreyjaArtwork();
        m_story->openCalendarLore(monday);
        QVERIFY(!m_story->selectedFreyjaArtwork());
        QCOMPARE(m_story->previewFreyjaArtwork(), drawn);
    }

    void aTopicWithoutAPictureShowsNoPreview()
    {
        m_story->previewCalendarLore(CalendarLoreTopic::month(13), at(5, 5));
        QCOMPARE(m_story->hoveredID(), CalendarLoreTopic::month(13).id());
        QVERIFY(!m_story->showsHoverPreview());
        // Artwork 2 has no file: hovered, no preview.
        m_art->draws = 2;
        // The draw gives 2 % 3 = 2, for which freyjaImage() has nothing.
        m_story->previewCalendarLore(friday, at(5, 5));
        QCOMPARE(m_story->hoveredID(), friday.id());
        QVERIFY(!m_story->showsHoverPreview());
    }

    void hoverFollowsThePointerAndEndsOnlyForItsTopic()
    {
        m_story->previewCalendarLore(moon3, at(5, 5));
        // A further phase for the hovered topic moves the pointer and keeps the picture, 100 + 3
        // pixels wide.
        m_story->previewCalendarLore(moon3, at(40, 50));
        QCOMPARE(m_story->hoverPointer(), QPointF(40, 50));
        QCOMPARE(m_story->hoverImage().width(), 103);
        // The end of another topic's hover is ignored, so a late leave from one title cannot clear
        // the hover of the title just entered.
        m_story->previewCalendarLore(monday, ended);
        QCOMPARE(m_story->hoveredID(), moon3.id());
        m_story->clearHover();
        QVERIFY(!m_story->hoveredLoreTopic());
    }

    void anOpenStoryFreezesTheHover()
    {
        m_story->previewCalendarLore(moon3, at(5, 5));
        m_story->openCalendarLore(monday);
        // Ignored while a story is open: the topic stays cleared and the pointer keeps the (5, 5)
        // from before the opening.
        m_story->previewCalendarLore(moon3, at(90, 90));
        QVERIFY(!m_story->hoveredLoreTopic());
        QCOMPARE(m_story->hoverPointer(), QPointF(5, 5));
        QVERIFY(!m_story->showsHoverPreview());
        // Opening a related story replaces the page in place.
        m_story->openCalendarLore(moon3);
        QCOMPARE(m_story->storyID(), moon3.id());
        // One dismissal is enough after two openings, because stories replace each other and do
        // not stack.
        m_story->dismissCalendarLore();
        QVERIFY(!m_story->isOpen());
    }
};

QTEST_GUILESS_MAIN(LoreOverlayTest)
#include "tst_story_overlay.moc"
