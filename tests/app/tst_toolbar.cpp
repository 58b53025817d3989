// The main window's toolbar, driven by the mouse and keys: its popovers open and close the way
// a user expects, a click that dismisses one goes no further, its layout holds still across
// the surfaces, and nothing it opens prints a binding loop.
#include "WindowFixture.h"
#include "support/TabWalk.h"

#include "core/BrisvaneAppearance.h"
#include "core/ColorContrast.h"
#include "month/views/ClickLayerItem.h"

#include <QImage>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The day cells' click clock, moved only by the test.
struct ManualClickClock
{
    double now = 1000;

    ManualClickClock()
    {
        ClickLayerItem::setClockForTesting(ClickLayer::Clock{[this] { return now; }, [] { return 0.5; }});
    }
    ~ManualClickClock() { ClickLayerItem::setClockForTesting(std::nullopt); }
};

} // namespace

class ToolbarTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowHarness> m_w;

    bool open()
    {
        m_w = std::make_unique<WindowHarness>();
        return m_w->open();
    }
    bool isOpen(const QString &popover) const
    {
        QObject *p = m_w->find(popover);
        return p && p->property("opened").toBool();
    }
    bool isClosed(const QString &popover) const
    {
        QObject *p = m_w->find(popover);
        return p && !p->property("visible").toBool();
    }
    // Opens one of the popovers the way a user would.
    void show(const QString &popover)
    {
        if (popover == QLatin1String("creationChooser")) {
            QVERIFY(m_w->click(QStringLiteral("newButton")));
        } else if (popover == QLatin1String("invitationsPopover")) {
            QVERIFY(m_w->click(QStringLiteral("invitationsButton")));
        } else {
            m_w->key(Qt::Key_N, Qt::ControlModifier);
            QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
            QVERIFY(m_w->click(QStringLiteral("newEventChoice")));
        }
        QTRY_VERIFY(isOpen(popover));
    }
    // The tooltip on screen, if one is.
    QObject *shownTooltip() const
    {
        // Popups are drawn in the window's overlay, each by an item the popup owns.
        for (QQuickItem *layer : m_w->window().contentItem()->childItems())
            if (layer->inherits("QQuickOverlay"))
                for (QQuickItem *shown : layer->childItems())
                    if (shown->isVisible() && shown->parent() && shown->parent()->inherits("QQuickToolTip"))
                        return shown->parent();
        return nullptr;
    }
    bool stateShows(const QString &popover) const
    {
        BrisvaneRootModel &root = m_w->root();
        if (popover == QLatin1String("creationChooser"))
            return root.showingCreationChoices();
        if (popover == QLatin1String("invitationsPopover"))
            return root.showingInvitations();
        return root.creation().isPresented();
    }
    void popovers_data()
    {
        QTest::addColumn<QString>("popover");
        QTest::newRow("chooser") << QStringLiteral("creationChooser");
        QTest::newRow("invitations") << QStringLiteral("invitationsPopover");
        QTest::newRow("event") << QStringLiteral("creationPopover");
    }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("[Bb]inding loop"))); }
    void cleanup() { m_w.reset(); }

    // A second click on the button that opened the popover closes it; a third opens it again.
    void theButtonTogglesItsPopover_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("popover");
        QTest::newRow("New") << QStringLiteral("newButton") << QStringLiteral("creationChooser");
        QTest::newRow("Invitations") << QStringLiteral("invitationsButton") << QStringLiteral("invitationsPopover");
    }
    void theButtonTogglesItsPopover()
    {
        QFETCH(QString, button);
        QFETCH(QString, popover);
        QVERIFY(open());
        QVERIFY(m_w->click(button));
        QTRY_VERIFY(isOpen(popover));
        QVERIFY(stateShows(popover));
        QVERIFY(m_w->click(button));
        QTRY_VERIFY(isClosed(popover));
        m_w->settle();
        QVERIFY(isClosed(popover));
        QVERIFY(!stateShows(popover));
        QVERIFY(m_w->click(button));
        QTRY_VERIFY(isOpen(popover));
    }

    void ctrlNTogglesTheChooser()
    {
        QVERIFY(open());
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isClosed(QStringLiteral("creationChooser")));
        QVERIFY(!m_w->root().showingCreationChoices());
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
    }

    void escapeClosesThePopover_data() { popovers_data(); }
    void escapeClosesThePopover()
    {
        QFETCH(QString, popover);
        QVERIFY(open());
        show(popover);
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(isClosed(popover));
        QVERIFY(!stateShows(popover));
    }

    // Search takes over from a toolbar popover (not from an event being edited).
    void ctrlFOpensSearchOverAPopover_data()
    {
        QTest::addColumn<QString>("popover");
        QTest::newRow("chooser") << QStringLiteral("creationChooser");
        QTest::newRow("invitations") << QStringLiteral("invitationsPopover");
    }
    void ctrlFOpensSearchOverAPopover()
    {
        QFETCH(QString, popover);
        QVERIFY(open());
        show(popover);
        m_w->key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(m_w->shows(QStringLiteral("searchPanel")));
        QTRY_VERIFY(isClosed(popover));
        QVERIFY(!stateShows(popover));
    }

    // The click that dismisses a popover ends there: the day cell under it does not open its
    // day. The same click with nothing open does.
    void anOutsideClickOnlyDismisses_data() { popovers_data(); }
    void anOutsideClickOnlyDismisses()
    {
        QFETCH(QString, popover);
        ManualClickClock clock;
        QVERIFY(open());
        QQuickItem *cell = m_w->item(QStringLiteral("cell-2025-06-02"));
        QVERIFY(cell);
        auto *layer = qobject_cast<ClickLayerItem *>(firstNamed(cell, QStringLiteral("clickLayer")));
        QVERIFY(layer);
        show(popover);
        QTRY_VERIFY(cell->width() > 0 && cell->height() > 0);
        m_w->settle();
        const QPoint at = m_w->sceneRect(cell).center().toPoint();
        QVERIFY(!m_w->sceneRect(m_w->find(popover)->property("background").value<QQuickItem *>()).contains(at));

        m_w->click(at);
        QTRY_VERIFY(isClosed(popover));
        QVERIFY(!stateShows(popover));
        clock.now += 1;
        layer->advance();
        QCOMPARE(m_w->root().surfaceRaw(), QStringLiteral("Month"));

        // Apart from the first, so it is no double click.
        m_w->click(at + QPoint(12, 12));
        clock.now += 1;
        layer->advance();
        QCOMPARE(m_w->root().surfaceRaw(), QStringLiteral("Day"));
    }

    // Opening one popover closes the other.
    void onePopoverAtATime()
    {
        QVERIFY(open());
        show(QStringLiteral("invitationsPopover"));
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        QTRY_VERIFY(isClosed(QStringLiteral("invitationsPopover")));
        QVERIFY(!m_w->root().showingInvitations());
    }

    // Each popover opened and closed again, by Escape and by a click beside it: no binding
    // loop on the way (init fails the test on one).
    void popoversOpenWithoutBindingLoops()
    {
        QVERIFY(open());
        const QPoint beside(10, m_w->window().height() - 10);
        for (const bool byKey : {true, false}) {
            for (const QString &popover :
                 {QStringLiteral("creationChooser"), QStringLiteral("invitationsPopover"), QStringLiteral("creationPopover")}) {
                show(popover);
                if (byKey)
                    m_w->key(Qt::Key_Escape);
                else
                    m_w->click(beside);
                QTRY_VERIFY(isClosed(popover));
            }
        }
    }

    // The New chooser from the keyboard alone: it opens on its first choice, arrows and Tab
    // move the ring between the two, Return picks the one with the ring.
    void chooserWorksFromTheKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("picked");
        QTest::newRow("as it opens") << QList<int>{} << QStringLiteral("Event");
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << QStringLiteral("Reminder");
        QTest::newRow("right and back") << QList<int>{Qt::Key_Right, Qt::Key_Left} << QStringLiteral("Event");
        QTest::newRow("tab") << QList<int>{Qt::Key_Tab} << QStringLiteral("Reminder");
        QTest::newRow("tab twice") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << QStringLiteral("Event");
        QTest::newRow("back-tab") << QList<int>{Qt::Key_Backtab} << QStringLiteral("Reminder");
    }
    void chooserWorksFromTheKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, picked);
        QVERIFY(open());
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        for (const int key : keys)
            m_w->key(key);
        QQuickItem *event = m_w->item(QStringLiteral("newEventChoice"));
        QQuickItem *reminder = m_w->item(QStringLiteral("newReminderChoice"));
        QVERIFY(event && reminder);
        QQuickItem *ringed = picked == QLatin1String("Event") ? event : reminder;
        QQuickItem *other = ringed == event ? reminder : event;
        QTRY_VERIFY(ringed->hasActiveFocus());
        QVERIFY(!other->hasActiveFocus());
        m_w->settle();
        QQuickItem *ring = qobject_cast<QQuickItem *>(firstNamed(ringed, QStringLiteral("focusRing")));
        QVERIFY(ring && ring->isVisible() && ring->width() > ringed->width());
        QQuickItem *otherRing = qobject_cast<QQuickItem *>(firstNamed(other, QStringLiteral("focusRing")));
        QVERIFY(otherRing && !otherRing->isVisible());

        m_w->key(Qt::Key_Return);
        QTRY_VERIFY(isClosed(QStringLiteral("creationChooser")));
        QCOMPARE(m_w->root().creation().creationKind(), picked);
        QTRY_VERIFY(m_w->root().creation().isPresented());
    }

    // Each opening starts on "New Event", whichever choice was picked the time before.
    void theChooserStartsOnNewEventEachTime()
    {
        QVERIFY(open());
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        m_w->key(Qt::Key_Right);
        m_w->key(Qt::Key_Return);
        QTRY_VERIFY(m_w->root().creation().isPresented());
        QCOMPARE(m_w->root().creation().creationKind(), QStringLiteral("Reminder"));
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(!m_w->root().creation().isPresented());

        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        QTRY_VERIFY(m_w->item(QStringLiteral("newEventChoice"))->hasActiveFocus());
        m_w->key(Qt::Key_Return);
        QTRY_VERIFY(m_w->root().creation().isPresented());
        QCOMPARE(m_w->root().creation().creationKind(), QStringLiteral("Event"));
    }

    // The invitations popover stands out from the window behind it by its edge: 3:1 at least
    // against what lies beside it, on each side, in light and in dark.
    void invitationsPopoverHasAnEdge_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void invitationsPopoverHasAnEdge()
    {
        QFETCH(bool, dark);
        m_w = std::make_unique<WindowHarness>();
        m_w->h.appearance.setSelection(dark ? BrisvaneCalendarAppearance::dark : BrisvaneCalendarAppearance::light);
        QVERIFY(m_w->open());
        show(QStringLiteral("invitationsPopover"));
        m_w->settle();
        QQuickItem *frame = m_w->item(QStringLiteral("invitationsEdge"));
        QVERIFY(frame);
        const QImage shot = m_w->window().grabWindow();
        QCOMPARE(shot.devicePixelRatio(), 1.0);
        const QRect r = m_w->sceneRect(frame).toAlignedRect();
        // Along each side, the popover's edge (its outermost pixel, or the next one in where
        // the edge falls between pixels) against the window's own ground 3 pixels out: the
        // cells' and the toolbar's, not the moon bands and events drawn on them.
        const BrisvaneColorScheme scheme = dark ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light;
        const auto plain = [&](QColor c) {
            for (const QColor ground : {calendarTheme::cellBackground(scheme), calendarTheme::background(scheme)})
                if (qAbs(c.red() - ground.red()) <= 3 && qAbs(c.green() - ground.green()) <= 3 &&
                    qAbs(c.blue() - ground.blue()) <= 3)
                    return true;
            return false;
        };
        const auto side = [&](QPoint from, QPoint step, QPoint outward, int length) {
            QList<double> ratios;
            for (int i = 12; i < length - 12; i += 3) {
                const QPoint edge = from + step * i;
                const QPoint beside = edge + outward * 3;
                if (!shot.rect().contains(beside) || !plain(shot.pixelColor(beside)))
                    continue;
                const QColor window = shot.pixelColor(beside);
                ratios << std::max(colorContrast::contrastRatio(shot.pixelColor(edge), window),
                                   colorContrast::contrastRatio(shot.pixelColor(edge - outward), window));
            }
            std::sort(ratios.begin(), ratios.end());
            return ratios.size() < 5 ? 0.0 : ratios[ratios.size() / 10];
        };
        const QList<std::pair<const char *, double>> sides{{"top", side(r.topLeft(), {1, 0}, {0, -1}, r.width())},
                                                           {"left", side(r.topLeft(), {0, 1}, {-1, 0}, r.height())},
                                                           {"right", side(r.topRight(), {0, 1}, {1, 0}, r.height())},
                                                           {"bottom", side(r.bottomLeft(), {1, 0}, {0, 1}, r.width())}};
        for (const auto &[name, ratio] : sides)
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 edge: %2:1").arg(QLatin1String(name)).arg(ratio, 0, 'f', 2)));
    }

    // The popover's kind switcher is on the keyboard's way: Tab walks round the popover to its
    // segments, the ring shows round each, and Space picks the one it is on.
    void kindSwitcherTakesTheKeyboard()
    {
        QVERIFY(open());
        show(QStringLiteral("creationPopover"));
        QQuickItem *event = m_w->item(QStringLiteral("kindSwitcher.Event"));
        QQuickItem *reminder = m_w->item(QStringLiteral("kindSwitcher.Reminder"));
        QVERIFY(event && reminder);
        QQuickWindow &window = m_w->window();
        const int presses = int(controlsUnder(m_w->item(QStringLiteral("eventEditorCard"))).size()) + 3;
        const QList<QQuickItem *> stops = tabThrough(window, presses, [this](QQuickItem *) { m_w->settle(); });
        QVERIFY2(stops.contains(event) && stops.contains(reminder), "Tab does not reach the kind switcher");

        for (int i = 0; i < presses && focusedControl(window) != reminder; ++i)
            m_w->key(Qt::Key_Tab);
        m_w->settle();
        QVERIFY2(showsFocusRing(window, reminder), qPrintable(focusRingFault(window)));
        m_w->key(Qt::Key_Backtab);
        m_w->settle();
        QVERIFY2(showsFocusRing(window, event), qPrintable(focusRingFault(window)));
        m_w->key(Qt::Key_Tab);
        m_w->key(Qt::Key_Space);
        QTRY_COMPARE(m_w->root().creation().creationKind(), QStringLiteral("Reminder"));
        QTRY_VERIFY(m_w->shows(QStringLiteral("mac-reminder-title")));
    }

    // The controls keep their places whichever surface is picked.
    void controlsHoldStillAcrossSurfaces()
    {
        QVERIFY(open());
        const QStringList controls{"headerTitle", "calendarsButton", "invitationsButton", "newButton",       "surfacePicker",
                                   "surface-Day", "surface-Month",   "surface-Year",      "gregorianButton", "previousButton",
                                   "todayButton", "nextButton",      "appearanceButton",  "searchButton"};
        auto places = [&] {
            QStringList out;
            for (const QString &name : controls) {
                QQuickItem *control = m_w->item(name);
                if (!control) {
                    out << name + QStringLiteral(" missing");
                    continue;
                }
                const QRectF r = m_w->sceneRect(control);
                // The title's text changes; only its place counts.
                out << QStringLiteral("%1 %2,%3 %4x%5")
                           .arg(name)
                           .arg(r.x())
                           .arg(r.y())
                           .arg(name == QLatin1String("headerTitle") ? 0 : r.width())
                           .arg(r.height());
            }
            return out;
        };
        const QStringList month = places();
        for (const QString &surface : {QStringLiteral("Day"), QStringLiteral("Year"), QStringLiteral("Month")}) {
            QVERIFY(m_w->click(QStringLiteral("surface-") + surface));
            QTRY_COMPARE(m_w->root().surfaceRaw(), surface);
            m_w->settle();
            QCOMPARE(places(), month);
        }
    }

    // Picking the surface on show again leaves it the chosen segment, and only it.
    void theChosenSurfaceStaysChosen()
    {
        QVERIFY(open());
        for (int i = 0; i < 2; ++i)
            QVERIFY(m_w->click(QStringLiteral("surface-Day")));
        QTRY_COMPARE(m_w->root().surfaceRaw(), QStringLiteral("Day"));
        QVERIFY(m_w->item(QStringLiteral("surface-Day"))->property("checked").toBool());
        QVERIFY(!m_w->item(QStringLiteral("surface-Month"))->property("checked").toBool());
        QVERIFY(!m_w->item(QStringLiteral("surface-Year"))->property("checked").toBool());
    }

    // The tooltip of a button whose popover opens goes: under the toolbar, between the
    // button and its popover, nothing of its colour is left.
    void noTooltipUnderTheToolbarWithAPopoverOpen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("popover");
        QTest::newRow("New") << QStringLiteral("newButton") << QStringLiteral("creationChooser");
        QTest::newRow("Invitations") << QStringLiteral("invitationsButton") << QStringLiteral("invitationsPopover");
    }
    void noTooltipUnderTheToolbarWithAPopoverOpen()
    {
        QFETCH(QString, button);
        QFETCH(QString, popover);
        QVERIFY(open());
        QTest::mouseMove(&m_w->window(), m_w->sceneRect(m_w->item(button)).center().toPoint());
        QObject *tip = nullptr;
        QTRY_VERIFY((tip = shownTooltip()));
        const QColor colour = tip->property("background").value<QQuickItem *>()->property("color").value<QColor>();

        QVERIFY(m_w->click(button));
        QTRY_VERIFY(isOpen(popover));
        QTRY_VERIFY(!shownTooltip());
        m_w->settle();
        const QImage frame = m_w->window().grabWindow();
        const QRectF toolbar = m_w->sceneRect(m_w->item(QStringLiteral("toolbar")));
        int painted = 0;
        for (int y = qRound(toolbar.bottom()) - 6; y < qRound(toolbar.bottom()) + 6; ++y)
            for (int x = 0; x < frame.width(); ++x)
                painted += frame.pixelColor(x, y).rgb() == colour.rgb();
        QCOMPARE(painted, 0);
    }
};

QTEST_MAIN(ToolbarTest)
#include "tst_toolbar.moc"
