// The card's field edges as a desktop draws them: in a window on an X server of the test's own,
// by the scene graph's hardware renderer, which draws an edge that falls between two rows of
// pixels thinned over both (the software renderer the other view tests take puts every edge
// on whole pixels). Wherever the card lands between pixels, each side of each field stands
// 3:1 off the card, in light and dark. Skipped where no Xvfb is installed.
#include "support/OwnXServer.h"
#include "support/QuickItems.h"
#include "support/TextContrast.h"
#include "support/ViewHarness.h"

#include "app/shell/AppearancePalette.h"
#include "core/DayKeys.h"
#include "core/views/ThemeColors.h"
#include "editor/views/EventEditorModel.h"

#include <QGuiApplication>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class CardFieldEdgesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySideStandsOffTheCard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<qreal>("offset");
        for (const bool dark : {false, true})
            for (const qreal offset : {0.0, 0.25, 0.5, 0.75})
                QTest::addRow("%s, %.2f px off", dark ? "dark" : "light", offset) << dark << offset;
    }
    void everySideStandsOffTheCard()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("No Xvfb here: the offscreen platform draws every edge on whole pixels.");
        QFETCH(bool, dark);
        QFETCH(qreal, offset);
        ThemeColors theme;
        theme.setDark(dark);
        // An event of its own calendar, the card expanded: the day and time fields, Location,
        // Notes and URL.
        StoreCalendar home;
        home.calendarIdentifier = QStringLiteral("home");
        home.title = QStringLiteral("Home");
        home.allowsContentModifications = true;
        EventDraft draft;
        draft.title = QStringLiteral("Choir");
        draft.sourceEventID = QStringLiteral("e1");
        draft.startDate = utc::instant(2025, 3, 3, 9);
        draft.endDate = utc::instant(2025, 3, 3, 10);
        draft.calendarIdentifier = home.calendarIdentifier;
        EventEditorModel card;
        card.setSystemZoneForTesting(QTimeZone("Europe/Oslo"));
        card.setCalendars({home});
        card.setDraft(draft);
        card.setExpanded(true);

        ViewHarness view(QStringLiteral("editor/views/"));
        setWindowPalette(view.window(), appearancePalette(dark ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light));
        QQuickItem *root = view.load(
            QStringLiteral("EventEditorCard.qml"),
            {{QStringLiteral("card"), QVariant::fromValue(&card)}, {QStringLiteral("theme"), QVariant::fromValue(&theme)}},
            QSize(471, 701));
        QVERIFY(root);
        root->setPosition(QPointF(offset, offset));
        view.settle();
        QList<QQuickItem *> fields;
        for (QObject *found : objectsNamed(view.window().contentItem(), QStringLiteral("fieldEdge")))
            if (auto *edge = qobject_cast<QQuickItem *>(found); edge && edge->isVisible())
                fields.append(edge);
        QCOMPARE(fields.size(), 9);
        const QStringList poor = edgeShortfalls(view.window(), fields, view.item(QStringLiteral("editorScroller")));
        QVERIFY2(poor.isEmpty(), qPrintable(QStringLiteral("\n") + poor.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char *argv[]) { return runOnOwnXServer<CardFieldEdgesTest>(argc, argv); }

#include "tst_card_field_edges.moc"
