// The location field as drawn offscreen, driven by real key presses and clicks.
#include "FakePlaceSearch.h"

#include "core/views/ThemeColors.h"
#include "editor/views/LocationFieldModel.h"
#include "support/QuickItems.h"

#include <QAccessible>
#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Runs the QML field in an actual window against a real model, with only the search and the timer
// faked. Keys and clicks enter through the window, pass through the QML items and show up as model
// state, while answers given to the fake search travel back and show up as visible items. Before
// each test init() builds model, engine, root item and window anew, and cleanup() takes them down
// in an order that keeps alive whatever QML still refers to. Where the screen may follow the model
// only after some event processing, the checks retry instead of looking once.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class TestLocationFieldView : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePlaceSearch> m_search;
    std::shared_ptr<ManualTimer::Shared> m_timer;
    // The QML root holds a plain pointer to this model, so the model must outlive m_root.
    std::unique_ptr<LocationFieldModel> m_field;
    // Also handed to QML by pointer; as a direct member it lives as long as the test object, and
    // so longer than any engine or item.
    ThemeColors m_theme;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;

    QQuickItem *item(const char *name)
    {
        // Looked up anew on each call, since the rows come and go with the suggestions and a kept
        // pointer could dangle.
        return qobject_cast<QQuickItem *>(firstNamed(m_window->contentItem(), QLatin1String(name)));
    }
    // False for an item that doesn't exist as well as for a hidden one, so a check holds whether a
    // row is hidden or was never created. Visibility takes in the parents: a row inside a hidden
    // list is not shown.
    bool shows(const char *name)
    {
        QQuickItem *i = item(name);
        return i && i->isVisible();
    }
    QString text(const char *name) { return item(name)->property("text").toString(); }
    void key(Qt::Key k) { QTest::keyClick(m_window.get(), k); }
    void rest()
    {
        QVERIFY(m_timer->fired);
        std::exchange(m_timer->fired, nullptr)();
    }
    // Focus, three typed letters and two answers.
    void typeOsl()
    {
        QQuickItem *entry = item("locationText");
        entry->forceActiveFocus();
        // The model learns of the focus through QML; letters typed before that would reach an
        // unfocused field and start no wait.
        QTRY_VERIFY(m_field->isFocused());
        for (const char c : {'O', 's', 'l'})
            QTest::keyClick(m_window.get(), c);
        QCOMPARE(m_field->text(), QStringLiteral("Osl"));
        rest();
        m_search->completions.back()->give(
            FakePlaceSearch::found({suggestion(QStringLiteral("Oslo"), QStringLiteral("Oslo, Norway"), QStringLiteral("3143244")),
                                    suggestion(QStringLiteral("Oslob"), QString(), QStringLiteral("1697536"))}));
        // Row 1 is the last of the two, so its appearance means the list has been filled to the
        // end.
        QTRY_VERIFY(shows("locationSuggestion-1"));
    }

private slots:
    // The order counts: the model comes first because the root item takes it as a property, and
    // the window must be exposed and active before a test sends keys, as an item has active focus
    // only in an active window.
    void init()
    {
        m_search = std::make_shared<FakePlaceSearch>();
        m_timer = std::make_shared<ManualTimer::Shared>();
        m_field = std::make_unique<LocationFieldModel>(m_search, std::make_unique<ManualTimer>(m_timer));
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(m_engine.get(),
                                QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/editor/views/EventLocationField.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The model and theme are set as part of the creation, so they are in place for bindings
        // and required properties from the start.
        m_root.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("field"), QVariant::fromValue(m_field.get())},
                                                   {QStringLiteral("theme"), QVariant::fromValue(&m_theme)}})));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        m_window = std::make_unique<QQuickWindow>();
        // This sets only the visual parent; m_root remains the owner, which is why cleanup() must
        // release it itself.
        m_root->setParentItem(m_window->contentItem());
        m_root->setWidth(360);
        m_window->resize(360, 320);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // The root goes first because it refers to the model and theme and was made by the engine; the
    // model goes only when no QML is left to read it. The search is ended last, with the model
    // already gone.
    void cleanup()
    {
        m_root.reset();
        m_window.reset();
        m_engine.reset();
        m_field.reset();
        m_search->endAll();
    }

    void atRest()
    {
        QCOMPARE(item("locationText")->property("placeholderText").toString(), QStringLiteral("Location"));
        QVERIFY(item("locationText")->isEnabled());
        QVERIFY(!shows("locationSuggestions"));
        QVERIFY(!shows("locationMessage"));
        QVERIFY(!shows("locationResolving"));
        // The list is hidden at this point, yet its accessible name must already be there.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(item("locationSuggestions"));
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Place suggestions from GeoNames"));

        m_field->setReadOnly(true);
        QVERIFY(!item("locationText")->isEnabled());
    }

    void rowsThenTheKeysChoose()
    {
        typeOsl();
        QVERIFY(shows("locationSuggestions"));
        // The parts have the same names in every row, so the search starts from the row. An empty
        // string means that the part is missing, hidden or blank.
        const auto rowText = [this](int row, const char *part) {
            auto *t = qobject_cast<QQuickItem *>(
                firstNamed(item(qPrintable(QStringLiteral("locationSuggestion-%1").arg(row))), QLatin1String(part)));
            return t && t->isVisible() ? t->property("text").toString() : QString();
        };
        QCOMPARE(rowText(0, "locationSuggestionTitle"), QStringLiteral("Oslo"));
        QCOMPARE(rowText(0, "locationSuggestionSubtitle"), QStringLiteral("Oslo, Norway"));
        QCOMPARE(rowText(1, "locationSuggestionTitle"), QStringLiteral("Oslob"));
        QCOMPARE(rowText(1, "locationSuggestionSubtitle"), QString()); // no empty line under it

        key(Qt::Key_Down);
        QCOMPARE(m_field->highlighted(), 0);
        const auto fill = [this](int row) {
            QObject *background =
                item(qPrintable(QStringLiteral("locationSuggestion-%1").arg(row)))->property("background").value<QObject *>();
            return background->property("color").value<QColor>();
        };
        // The marked row is filled at 8 percent opacity; the tolerance absorbs rounding in the
        // stored colour, and the unmarked row must be fully transparent.
        QVERIFY(qAbs(fill(0).alphaF() - 0.08) < 0.005);
        QCOMPARE(fill(1).alpha(), 0);
        key(Qt::Key_Return);
        QCOMPARE(m_field->text(), QStringLiteral("Oslo, Oslo, Norway"));
        QTRY_COMPARE(text("locationText"), QStringLiteral("Oslo, Oslo, Norway"));
        QTRY_VERIFY(!item("locationText")->hasActiveFocus());
        QVERIFY(!shows("locationSuggestions"));
        QTRY_VERIFY(shows("locationResolving"));

        m_search->resolutions.back()->give(FakePlaceSearch::resolutionError(PlaceSearchError::unavailable));
        QTRY_VERIFY(shows("locationMessage"));
        // The same unavailable error reads differently here than after a failed completion,
        // because what failed was loading the chosen address, not the lookup.
        QCOMPARE(text("locationMessage"), QStringLiteral("The address could not be loaded. You can still enter a location."));
        QVERIFY(!shows("locationResolving"));
    }

    void aLongListScrollsToTheMarkedRow()
    {
        QQuickItem *entry = item("locationText");
        entry->forceActiveFocus();
        QTest::keyClick(m_window.get(), 'a');
        rest();
        PlaceSearch::Suggestions many;
        for (int i = 0; i < 20; ++i)
            many.push_back(suggestion(QStringLiteral("Place %1").arg(i), QStringLiteral("Region"), QString::number(i)));
        m_search->completions.back()->give(many);
        QTRY_VERIFY(shows("locationSuggestions"));
        QQuickItem *list = item("locationSuggestions");
        // Twenty rows don't fit, so the list stops growing at 200 and has to scroll from there.
        QTRY_COMPARE(list->height(), 200.0);
        QCOMPARE(list->property("contentY").toReal(), 0.0);

        for (int i = 0; i < 20; ++i)
            key(Qt::Key_Down);
        // The first Down marks row 0 and the other nineteen move the mark to row 19, the last.
        QCOMPARE(m_field->highlighted(), 19);
        waitForFrame(*m_window);
        QQuickItem *last = item("locationSuggestion-19");
        QVERIFY(last);
        // Mapped into the list itself and not its scrolled content, so 0 to 200 is exactly the
        // visible part.
        const QRectF inList = last->mapRectToItem(list, QRectF(0, 0, last->width(), last->height()));
        QVERIFY(inList.top() >= 0);
        QCOMPARE(inList.bottom(), 200.0); // the least movement: the row just comes into view
    }

    // As in the card's popover, which closes on Escape by a window shortcut.
    void escapeReachesTheListBeforeAWindowShortcut()
    {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nShortcut { sequence: \"Escape\" }", QUrl());
        std::unique_ptr<QObject> shortcut(component.create());
        QVERIFY2(shortcut, qPrintable(component.errorString()));
        // A Shortcut finds its window through its parent, so without this it would not react to
        // keys sent to that window.
        shortcut->setParent(m_root.get());
        // The shortcut is known here only as a QObject, so its signal has to be named by string.
        QSignalSpy closed(shortcut.get(), SIGNAL(activated()));

        typeOsl();
        key(Qt::Key_Escape);
        QTRY_VERIFY(!shows("locationSuggestions"));
        // The list used the first Escape, so the window's shortcut must not also fire; the second
        // finds nothing to dismiss and reaches it.
        QCOMPARE(closed.count(), 0);
        key(Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
    }

    void aClickOnARowChooses()
    {
        typeOsl();
        QQuickItem *row = item("locationSuggestion-1");
        // A frame has to pass so that the row has its final position before its centre is worked
        // out.
        waitForFrame(*m_window);
        const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(m_field->text(), QStringLiteral("Oslob"));
        // This is the identifier given with "Oslob", which proves the click reached row 1 and not
        // merely some row.
        QCOMPARE(m_search->resolutions.back()->argument, QStringLiteral("1697536"));
    }

    void unhandledKeysReachTheTextField()
    {
        typeOsl();
        // Return with no row marked is the field's own: nothing is chosen.
        key(Qt::Key_Return);
        QVERIFY(m_search->resolutions.empty());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!shows("locationSuggestions"));
        // Escape closes the list but leaves the focus in the field, unlike choosing, which gives
        // it up.
        QVERIFY(item("locationText")->hasActiveFocus());
        // Typing goes on in the field.
        QTest::keyClick(m_window.get(), 'o');
        QCOMPARE(m_field->text(), QStringLiteral("Oslo"));
    }
};

// Items, windows and key events need a GUI application, so the main without a GUI used for the
// model tests would not do here.
QTEST_MAIN(TestLocationFieldView)
#include "tst_location_field_view.moc"
