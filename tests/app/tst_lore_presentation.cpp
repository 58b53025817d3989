// The story presentation on its own, over any view, with its own look: the page sized to the
// area it is shown in, the view beneath off while a story is open, and the backdrop closing
// the story.
#include "app/shell/LoreOverlay.h"
#include "support/ViewHarness.h"

#include <QAccessible>
#include <QQmlListReference>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module needs its plugin imported by name, or the engine would not find
// its types.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Has no picture for any topic, so the page's size comes out the same without image files.
class NoArt final : public LoreArt
{
public:
    bool usesFreyjaArtwork(const CalendarLoreTopic &) const override { return false; }
    std::optional<QImage> heroImage(const CalendarLoreTopic &) const override { return std::nullopt; }
    int nextFreyjaArtwork() override { return 0; }
    std::optional<QImage> freyjaImage(int) const override { return std::nullopt; }
};

} // namespace

class LorePresentationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageFitsTheAreaAndTheBackdropCloses_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<bool>("compact");
        // The page leaves 24 pixels free each way and stops growing at 690 by 760. Here the width
        // is 700 - 24 = 676, while the height, 800 - 24 = 776, is cut to 760.
        QTest::newRow("700 by 800") << QSize(700, 800) << QSizeF(676, 760) << false;
        QTest::newRow("1000 by 1000") << QSize(1000, 1000) << QSizeF(690, 760) << false;
        // One pixel apart, this row and the next pin the compact layout to areas narrower than
        // 600.
        QTest::newRow("599 wide") << QSize(599, 700) << QSizeF(575, 676) << true;
        QTest::newRow("600 wide") << QSize(600, 700) << QSizeF(576, 676) << false;
    }
    void pageFitsTheAreaAndTheBackdropCloses()
    {
        QFETCH(QSize, area);
        QFETCH(QSizeF, page);
        QFETCH(bool, compact);
        NoArt art;
        // Declared before the view, so it outlives the QML that holds a pointer to it.
        LoreOverlay story(art);
        ViewHarness view(QStringLiteral("app/views/"));
        QQuickItem *presentation =
            view.load(QStringLiteral("LorePresentation.qml"), {{QStringLiteral("story"), QVariant::fromValue(&story)}}, area);
        QVERIFY(presentation);
        // A bare item put into the presentation's content list plays the view beneath. Its enabled
        // state is read before, during and after the story.
        auto *beneath = new QQuickItem;
        beneath->setObjectName(QStringLiteral("beneath"));
        QQmlListReference(presentation, "content").append(beneath);
        QVERIFY(beneath->isEnabled());
        QVERIFY(!view.shows(QStringLiteral("calendar-story-page")));

        story.openCalendarLore(CalendarLoreTopic::month(1));
        QTRY_VERIFY(view.shows(QStringLiteral("calendar-story-page")));
        QVERIFY(!beneath->isEnabled());
        QQuickItem *frame = view.item(QStringLiteral("calendar-story-frame"));
        QCOMPARE(QSizeF(frame->width(), frame->height()), page);
        QCOMPARE(frame->property("radius").toDouble(), 22.0);
        QCOMPARE(view.item(QStringLiteral("calendar-story-page"))->property("compact").toBool(), compact);

        QQuickItem *backdrop = view.item(QStringLiteral("calendar-story-outside"));
        QAccessibleInterface *backdropAccessible = QAccessible::queryAccessibleInterface(backdrop);
        QVERIFY(backdropAccessible);
        QCOMPARE(backdropAccessible->text(QAccessible::Name), QStringLiteral("Close calendar story"));
        view.settle();
        // The page is at least 24 pixels smaller than the area in both directions, so a point this
        // close to the corner is meant for the backdrop and not the page.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(!story.isOpen());
        QVERIFY(!story.selectedFreyjaArtwork());
        // The story's state changes first and the page may take some frames to go, hence the
        // second wait.
        QTRY_VERIFY(!view.shows(QStringLiteral("calendar-story-page")));
        QVERIFY(beneath->isEnabled());
    }
};

QTEST_MAIN(LorePresentationTest)
#include "tst_lore_presentation.moc"
