// The card's link views offscreen: what they show of an event's notes and link field, and a
// link that asks first opening only after "Open".
#include "support/QuickItems.h"
#include "support/TabWalk.h"

#include "core/views/ThemeColors.h"
#include "editor/views/EventLinksModel.h"
#include "platform/desktop/ButtonPressKeys.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked module by symbol, so the linker keeps it; without it a static
// build has no module behind "import Brisvane" in the card below.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane::testing;

namespace {

// Three of the views share the notes model while EventURLLink has its own, so a test can fill one
// field and leave the other empty. The models and theme are required properties: they must be
// handed over at creation, or the card is not built.
const char *const card = R"(
import QtQuick
import Brisvane

Column {
    id: card
    required property EventLinksModel notes
    required property EventLinksModel url
    required property ThemeColors theme
    width: 420
    spacing: 8

    LinkifiedEventText { objectName: "linkified"; width: card.width; links: card.notes; theme: card.theme }
    DetectedEventLinks { objectName: "detected"; width: card.width; links: card.notes; theme: card.theme }
    EventURLLink { objectName: "urlLink"; width: card.width; links: card.url; theme: card.theme }
    LinkConfirmDialog { links: card.notes; theme: card.theme }
}
)";

} // namespace

// One engine, window and card serve all the tests. A test sets text on a model, then finds the
// views by objectName and reads or clicks them. Since the card is not rebuilt between tests, state
// such as the dialog's last focus carries over; init resets only the two texts and the list of
// opened URLs.
class EventLinkViewsTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;
    ThemeColors m_theme;
    EventLinksModel m_notes;
    EventLinksModel m_url;
    // Filled by the opener that both models share, in the order of opening, so a test sees what
    // would have been launched while nothing is.
    QList<QUrl> m_opened;
    // Declared last, so it is destroyed first if cleanupTestCase has not run: the card's bindings
    // point at the models, theme and engine above.
    std::unique_ptr<QQuickItem> m_root;

    // Gives a plain QObject, enough for reading properties by name. item() narrows it and yields
    // null when nothing has the name or the match is no item.
    QObject *find(const QString &name) { return firstNamed(m_window.contentItem(), name); }
    QQuickItem *item(const QString &name) { return qobject_cast<QQuickItem *>(find(name)); }
    // Null counts as not shown, so QTRY_VERIFY can poll for a row that does not exist yet.
    // isVisible() also takes hidden ancestors into account.
    bool shows(QQuickItem *i) { return i && i->isVisible() && i->window(); }

    // Sends the press through the window instead of calling the row's handler, so anything lying
    // on top of the target would catch it.
    void click(QQuickItem *target)
    {
        // Positions are settled when a frame is prepared; read earlier, a row that has just
        // appeared could still report its old place.
        waitForFrame(m_window);
        // A target of 420 by 40 is hit at its local (210, 20), mapped to the scene coordinates the
        // window expects.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    QStringList rowTexts(const QString &name)
    {
        QStringList out;
        for (QObject *row : objectsNamed(m_window.contentItem(), name)) {
            const QString title = firstNamed(row, QStringLiteral("eventLinkTitle"))->property("text").toString();
            auto *destination = qobject_cast<QQuickItem *>(firstNamed(row, QStringLiteral("eventLinkDestination")));
            // The destination counts only while it is on screen, giving "title | host"; a hidden
            // one leaves the title alone even if its text is set.
            out.append(destination->isVisible() ? title + QStringLiteral(" | ") + destination->property("text").toString()
                                                : title);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // As the app does: Return presses the focused button.
        brisvane::buttonPressKeys::install();
        // Returning true reports the URL as accepted, so the model treats the link as opened.
        const auto record = [this](const QUrl &url) {
            m_opened.append(url);
            return true;
        };
        m_notes.setOpener(record);
        m_url.setOpener(record);

        QQmlComponent component(&m_engine);
        component.setData(card, QUrl(QStringLiteral("qrc:/tst_event_link_views/Card.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The models stay owned by the test and only their addresses go in. A root that is no
        // QQuickItem becomes null in the cast and fails the check that follows.
        m_root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({
            {QStringLiteral("notes"), QVariant::fromValue(&m_notes)},
            {QStringLiteral("url"), QVariant::fromValue(&m_url)},
            {QStringLiteral("theme"), QVariant::fromValue(&m_theme)},
        })));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        // This sets the visual parent only; m_root still owns the card.
        m_root->setParentItem(m_window.contentItem());
        m_window.resize(420, 600);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Destroys the card while the window, the models and the engine it uses are still alive.
    void cleanupTestCase() { m_root.reset(); }

    void init()
    {
        m_notes.setText({});
        m_url.setText({});
        m_opened.clear();
    }

    void notesShowTypedMarkupAsText()
    {
        const QString notes = QStringLiteral("<b>not bold</b> see https://bücher.example/x and https://bücher.example/x");
        m_notes.setText(notes);
        QObject *text = find(QStringLiteral("linkifiedEventNotes"));
        QVERIFY(text);
        QString shown;
        // getText returns the displayed characters without formatting, so a "<b>" taken as markup
        // would be missing from the result.
        QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                                  Q_ARG(int, text->property("length").toInt()));
        QCOMPARE(shown, notes);

        // The same link twice gives two rows; a look-alike host is spelled out beside each.
        const QString row = QStringLiteral("https://bücher.example/x | xn--bcher-kva.example");
        QCOMPARE(rowTexts(QStringLiteral("detectedEventLink")), (QStringList{row, row}));
    }

    void noLinksShowNothing()
    {
        m_notes.setText(QStringLiteral("Bring the slides"));
        m_url.setText(QStringLiteral("  "));
        // Lets the bindings settle first, so the negative checks do not pass merely because
        // nothing has been updated yet.
        waitForFrame(m_window);
        QVERIFY(!shows(item(QStringLiteral("detected"))));
        QVERIFY(!shows(item(QStringLiteral("urlLink"))));
        // Stricter than hidden: no row may exist at all.
        QVERIFY(objectsNamed(m_window.contentItem(), QStringLiteral("detectedEventLink")).isEmpty());
    }

    void urlFieldRowLeadsToTheFirstLink()
    {
        m_url.setText(QStringLiteral("Agenda https://docs.example/a https://two.example"));
        QTRY_VERIFY(shows(item(QStringLiteral("urlLink"))));
        // The whole field is the title, but the host comes from the first link, so two.example
        // plays no part.
        QCOMPARE(rowTexts(QStringLiteral("eventURLLink")), QStringList{m_url.text() + QStringLiteral(" | docs.example")});
        QCOMPARE(find(QStringLiteral("eventURLLink"))->property("destination").toString(), QStringLiteral("docs.example"));
        click(item(QStringLiteral("eventURLLink")));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://docs.example/a"))});
    }

    // Blanks push the address out of the elided title: the host it opens stays in sight, whole.
    void paddedTitleShowsTheHost()
    {
        // 300 blanks are far wider than the 420-pixel card, so the title has to be cut before the
        // address.
        m_url.setText(QStringLiteral("Team agenda") + QString(300, u' ') + QStringLiteral("https://evil.example/login"));
        QTRY_VERIFY(shows(item(QStringLiteral("urlLink"))));
        QQuickItem *row = item(QStringLiteral("eventURLLink"));
        auto *title = qobject_cast<QQuickItem *>(firstNamed(row, QStringLiteral("eventLinkTitle")));
        auto *host = qobject_cast<QQuickItem *>(firstNamed(row, QStringLiteral("eventLinkDestination")));
        QTRY_VERIFY(host->isVisible() && host->width() > 0);
        QVERIFY(title->property("truncated").toBool());
        QCOMPARE(host->property("text").toString(), QStringLiteral("evil.example"));
        QVERIFY(!host->property("truncated").toBool());
        // A width of at least the implicit width means that the whole host fits; together with the
        // check before it, this rules out a shortened host.
        QVERIFY(host->width() >= host->implicitWidth());
        const QRectF shown = host->mapRectToItem(row, QRectF(0, 0, host->width(), host->height()));
        // Visible and full width are not enough: a host pushed past the row's edge would pass
        // those checks, so its rectangle must also lie inside the row.
        QVERIFY(shown.left() >= 0 && shown.right() <= row->width() && shown.top() >= 0 && shown.bottom() <= row->height());

        // The address alone needs no host beside it.
        m_url.setText(QStringLiteral("  https://evil.example/login "));
        QTRY_VERIFY(!host->isVisible());
    }

    void customSchemeOpensAfterTheUserSaysSo()
    {
        m_notes.setText(QStringLiteral("Join zoommtg://zoom.us/join?confno=123"));
        QTRY_VERIFY(shows(item(QStringLiteral("detectedEventLink"))));
        click(item(QStringLiteral("detectedEventLink")));
        QObject *dialog = find(QStringLiteral("linkConfirmDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Open this link?"));
        QCOMPARE(find(QStringLiteral("linkConfirmAddress"))->property("text").toString(),
                 QStringLiteral("zoommtg://zoom.us/join?confno=123"));
        // The click has only raised the question; the opener must not have been called yet.
        QVERIFY(m_opened.isEmpty());

        QCOMPARE(find(QStringLiteral("linkConfirmOpen"))->property("text").toString(), QStringLiteral("Open"));
        click(item(QStringLiteral("linkConfirmOpen")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("zoommtg://zoom.us/join?confno=123"))});
        // The model's pending question must end with the dialog, here after Open and further down
        // after Escape.
        QVERIFY(!m_notes.confirming());

        click(item(QStringLiteral("detectedEventLink")));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(&m_window, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!m_notes.confirming());
        // The one entry is from the earlier Open, so Escape has added nothing.
        QCOMPARE(m_opened.size(), 1);
    }

    // Each opening of the question starts on Cancel, ringed, wherever the last one left the
    // keyboard: a Return at once opens nothing.
    void theQuestionStartsOnCancel()
    {
        m_notes.setText(QStringLiteral("Join zoommtg://zoom.us/join?confno=123"));
        QTRY_VERIFY(shows(item(QStringLiteral("detectedEventLink"))));
        QObject *dialog = find(QStringLiteral("linkConfirmDialog"));
        click(item(QStringLiteral("detectedEventLink")));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_COMPARE(startFault(m_window, QStringLiteral("linkConfirmCancel")), QString());
        // Moves back from Cancel to Open, so that Escape closes the dialog with the keyboard on
        // the risky button. The second opening then shows whether the focus is put back.
        QTest::keyClick(&m_window, Qt::Key_Backtab);
        QCOMPARE(focusedControl(m_window)->objectName(), QStringLiteral("linkConfirmOpen"));
        QCOMPARE(focusRingFault(m_window), QString());
        QTest::keyClick(&m_window, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());

        click(item(QStringLiteral("detectedEventLink")));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_COMPARE(startFault(m_window, QStringLiteral("linkConfirmCancel")), QString());
        // Return presses the focused button, as installed in initTestCase, so with Cancel focused
        // it closes the question without opening.
        QTest::keyClick(&m_window, Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!m_notes.confirming());
        QVERIFY(m_opened.isEmpty());
    }

    void clickingALinkInTheNotesFollowsIt()
    {
        m_notes.setText(QStringLiteral("Room https://a.example/x"));
        auto *text = item(QStringLiteral("linkifiedEventNotes"));
        waitForFrame(m_window);
        QRectF at;
        // "Room " takes positions 0 to 4 and the link starts at 5, so position 8 is the "p" of
        // "https". click() would aim at the middle of the item, which may be beyond the text.
        QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, at), Q_ARG(int, 8));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, text->mapToScene(at.center()).toPoint());
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://a.example/x"))});
    }
};

QTEST_MAIN(EventLinkViewsTest)
#include "tst_event_link_views.moc"
