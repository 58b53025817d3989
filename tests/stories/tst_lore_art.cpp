/*
 * Checks that painted story pictures are repeatable and depend on their ids, and that words turn
 * into the expected runes. A scene is chosen from a story key, a place and a picture id, then
 * painted at a given size and compared as a whole image. Nothing is compared with stored pictures,
 * only paintings with each other.
 */
#include "LoreScenes.h"

#include <QTest>

using namespace brisvane::tools;

class LoreArtTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesFollowTheirIds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::newRow("month") << "month-1"
                               << "month-01-wolf-2";
        QTest::newRow("shower") << "event-perseids"
                                << "event-perseids-1";
        QTest::newRow("feast") << "feast-Jól"
                               << "feast-jol-2";
        QTest::newRow("artwork") << "entity-freyja"
                                 << "friday-freyja-lady-fallen-v1";
    }

    void picturesFollowTheirIds()
    {
        QFETCH(QString, key);
        QFETCH(QString, id);
        const QSize size(240, 135);
        const QImage once = paintLoreScene(loreSceneFor(key, 1, id), size);
        // Painting twice must give the same image, so nothing random or kept between calls may
        // enter it.
        QCOMPARE(paintLoreScene(loreSceneFor(key, 1, id), size), once);
        // One more letter in the id has to change the picture, or two ids could share one.
        QVERIFY(paintLoreScene(loreSceneFor(key, 1, id + "x"), size) != once);
    }

    // The Friday story shows Freyja's artworks: the same picture at whatever place it holds.
    void fridayArtworksAreOnePicture()
    {
        const QSize size(240, 135);
        for (const QString id : {"friday-freyja-v1", "friday-freyja-price-favour-v1", "friday-freyja-lady-fallen-v1"}) {
            // Freyja's own story at place 0 is the reference for Friday's places 2 and 1.
            const QImage freyjas = paintLoreScene(loreSceneFor("entity-freyja", 0, id), size);
            QCOMPARE(paintLoreScene(loreSceneFor("weekday-friday", 2, id), size), freyjas);
            QCOMPARE(paintLoreScene(loreSceneFor("weekday-friday", 1, id), size), freyjas);
        }
    }

    void runesSpellOldNorse_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("runes");
        // The letters t and h become one rune, so nine letters give eight runes.
        QTest::newRow("digraph") << "thorsdagr"
                                 << "ᚦᛟᚱᛊᛞᚨᚷᚱ";
        QTest::newRow("accents and eth") << "Óðinn"
                                         << "ᛟᚦᛁᚾᚾ";
        QTest::newRow("ash") << "Vetrnætr"
                             << "ᚹᛖᛏᚱᚾᛇᛏᚱ";
        // The digit is dropped but the blank before it stays, so the result ends in a space.
        QTest::newRow("blank kept, digits dropped") << "sol 2"
                                                    << "ᛊᛟᛚ ";
    }

    void runesSpellOldNorse()
    {
        QFETCH(QString, word);
        QFETCH(QString, runes);
        QCOMPARE(loreRunes(word), runes);
    }
};

QTEST_GUILESS_MAIN(LoreArtTest)
#include "tst_lore_art.moc"
