/*
 * Checks that sky icon path text is split into tokens, read into absolute move, line, quadratic,
 * cubic and close commands, and refused with a set message when malformed. Most checks are
 * table-driven: a _data slot fills the rows and the slot of the same name runs once for each.
 * Parsed commands are written back as text, so that a row can state its result as one readable
 * string. Arcs are instead measured by geometry, because they come out as cubic pieces. The last
 * slots run the real outline texts through the same parser.
 */
#include "weather/SkyIconOutlines.h"
#include "weather/SkyIconPathParser.h"

#include <QTest>
#include <cmath>

using namespace brisvane;
using Kind = SkyPathCommand::Kind;

namespace {

// "M1 2 L3 4 Q5 6 7 8 C.. Z" written back, two decimals, arcs as C.
QString written(const QList<SkyPathCommand> &commands)
{
    QStringList parts;
    for (const SkyPathCommand &c : commands) {
        // Indexed by the numeric value of the kind, so this string depends on the order of the
        // enum: move, line, quadratic, cubic, close.
        static const char *letters = "MLQCZ";
        QString part(QChar::fromLatin1(letters[static_cast<int>(c.kind)]));
        // A close has no points and leaves the bare letter Z. Two decimals hide rounding noise
        // such as 1 + 8.6 not being exactly 9.6.
        for (const QPointF &p : c.points)
            part += QStringLiteral(" %1,%2").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
        parts.append(part);
    }
    return parts.join(u' ');
}

QList<Kind> kinds(const QList<SkyPathCommand> &commands)
{
    QList<Kind> k;
    for (const SkyPathCommand &c : commands)
        k.append(c.kind);
    return k;
}

} // namespace

class SkyPathParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        // A sign starts a new token without any separator, so "1-1-7.9" gives 1, -1 and -7.9.
        QTest::newRow("minus ends a number") << "a4 4 0 0 1-1-7.9" << QStringList{"a", "4", "4", "0", "0", "1", "-1", "-7.9"};
        QTest::newRow("second point ends a number") << "1.5.5" << QStringList{"1.5", ".5"};
        QTest::newRow("blanks and commas alike") << "M1,2 3 ,4" << QStringList{"M", "1", "2", "3", "4"};
        // Exponents are not read: the e becomes a letter token of its own, which leaves +3 and 5
        // as separate numbers.
        QTest::newRow("plus sign, no exponent") << "+3e5" << QStringList{"+3", "e", "5"};
        // The point of "5." is dropped while ".5" keeps its own, and a plus with no digit after it
        // vanishes, leaving -2.
        QTest::newRow("point without digits separates") << "5. -.5 +-2" << QStringList{"5", "-.5", "-2"};
        QTest::newRow("other characters separate") << "M1×2°" << QStringList{"M", "1", "2"};
    }
    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QCOMPARE(skyPathTokens(text), tokens);
    }

    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("pairs after M are absolute lines") << "M9 0 6 6 10 10"
                                                          << "M 9.00,0.00 L 6.00,6.00 L 10.00,10.00";
        QTest::newRow("pairs after m are relative lines") << "M1 1m8.6 8.6 1.4 1.4"
                                                          << "M 1.00,1.00 M 9.60,9.60 L 11.00,11.00";
        // The second pair adds to the first: 9 + 1.5 = 10.5 and 3 + 4 = 7.
        QTest::newRow("relative m at the start counts from the origin") << "m9 3 1.5 4"
                                                                        << "M 9.00,3.00 L 10.50,7.00";
        QTest::newRow("numbers before any letter move") << "3 4 5 6"
                                                        << "M 3.00,4.00 L 5.00,6.00";
        // Each of these changes one coordinate and keeps the other: h3 takes x from 1 to 4, v4
        // takes y from 2 to 6, then H0 and V1 set x and y outright.
        QTest::newRow("h v and H V") << "M1 2h3v4H0V1"
                                     << "M 1.00,2.00 L 4.00,2.00 L 4.00,6.00 L 0.00,6.00 L 0.00,1.00";
        // From (8, 10), "2-3 5-1" gives the control point (10, 7) and the end (13, 9). Counting
        // the end from the control point would give (15, 6) instead.
        QTest::newRow("both points of q count from the segment's start")
            << "M8 10q2-3 5-1m4 12q2 2 5 0"
            << "M 8.00,10.00 Q 10.00,7.00 13.00,9.00 M 17.00,21.00 Q 19.00,23.00 22.00,21.00";
        QTest::newRow("Z returns to the start; a number after it moves absolutely")
            << "M2 2 4 2 4 4Z 1 1"
            << "M 2.00,2.00 L 4.00,2.00 L 4.00,4.00 Z M 1.00,1.00";
        // The z puts the current point back at (2, 2), so l1 1 ends at (3, 3) and not at (5, 3).
        QTest::newRow("relative after z counts from the start") << "m2 2 2 0z l1 1"
                                                                << "M 2.00,2.00 L 4.00,2.00 Z L 3.00,3.00";
        QTest::newRow("empty") << ""
                               << "";
    }
    void reads()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        const SkyPathParse parsed = parseSkyPath(text);
        QVERIFY2(!parsed.error, qPrintable(parsed.error.value_or(QString())));
        QCOMPARE(written(parsed.commands), path);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Cubics are refused as input even though the parser itself produces cubic commands for
        // arcs.
        QTest::newRow("other letter") << "M1 1C1 2 3 4 5 6" << kUnsupportedSkyPathCommand;
        QTest::newRow("letter first") << "X" << kUnsupportedSkyPathCommand;
        // L takes 2 as its x and finds no token left for y.
        QTest::newRow("number missing at the end") << "M1 1L2"
                                                   << "A number is missing at the end of the sky path";
        QTest::newRow("letter where a number is read") << "M1 L2 2"
                                                       << "A sky path command stands where a number is read";
        QTest::newRow("elliptic arc") << "M0 0a4 5 0 0 1 2 2"
                                      << "A sky path arc must be circular and unrotated";
        QTest::newRow("rotated arc") << "M0 0a4 4 30 0 1 2 2"
                                     << "A sky path arc must be circular and unrotated";
    }
    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // Comparing optionals makes a text that parses without error fail the row, with no empty
        // optional being dereferenced.
        QCOMPARE(parseSkyPath(text).error, std::optional(error));
    }

    void arcs_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("sweep");
        QTest::addColumn<double>("turn");
        QTest::addColumn<QPointF>("centre");
        // From (0, 0) to (1, 1) on a circle of radius 1; turns in quarters, clockwise positive.
        QTest::newRow("small, clockwise") << false << true << 1.0 << QPointF(0, 1);
        QTest::newRow("small, counter-clockwise") << false << false << -1.0 << QPointF(1, 0);
        QTest::newRow("large, clockwise") << true << true << 3.0 << QPointF(1, 0);
        QTest::newRow("large, counter-clockwise") << true << false << -3.0 << QPointF(0, 1);
    }
    void arcs()
    {
        QFETCH(bool, large);
        QFETCH(bool, sweep);
        QFETCH(double, turn);
        QFETCH(QPointF, centre);
        QList<SkyPathCommand> commands;
        appendSkyArc(commands, QPointF(0, 0), QPointF(1, 1), 1, large, sweep);
        // A cubic holds two control points and then its end, so points[2] of the last piece is
        // where the whole arc ends.
        QVERIFY(std::abs(commands.last().points[2].x() - 1) < 1e-9 && std::abs(commands.last().points[2].y() - 1) < 1e-9);
        // Pieces of at most a quarter turn, each ending on the circle, adding up to the turn.
        QPointF from(0, 0);
        double turned = 0;
        for (const SkyPathCommand &c : commands) {
            QCOMPARE(c.kind, Kind::cubic);
            const QPointF a = from - centre, b = c.points[2] - centre;
            QVERIFY(std::abs(std::hypot(b.x(), b.y()) - 1) < 1e-9);
            // Signed angle from a to b, by cross and dot product. For the small clockwise row a is
            // (0, -1) and b is (1, 0): the cross product is 1 and the dot product 0, giving plus a
            // quarter turn, which is clockwise because y points down.
            const double piece = std::atan2(a.x() * b.y() - a.y() * b.x(), QPointF::dotProduct(a, b));
            // The bound matters to the sum as well, since atan2 sees no more than half a turn:
            // three quarters drawn as one piece would read as minus one quarter.
            QVERIFY(std::abs(piece) <= M_PI / 2 + 1e-9);
            turned += piece;
            from = c.points[2];
        }
        QVERIFY(std::abs(turned - turn * M_PI / 2) < 1e-9);
        // The curve leaves the start along the circle's tangent.
        QVERIFY(std::abs(QPointF::dotProduct(commands.first().points[0], QPointF(0, 0) - centre)) < 1e-9);
        // An arc that ends where it starts adds nothing.
        commands.clear();
        // The list is emptied first because appendSkyArc adds to what is there. With equal ends no
        // single centre is determined, so each combination of flags must leave the list empty.
        appendSkyArc(commands, QPointF(2, 2), QPointF(2, 2), 1, large, sweep);
        QVERIFY(commands.isEmpty());
    }

    void cloudArcs()
    {
        const SkyPathParse cloud = parseSkyPath(skyOutlines::cloudText);
        QVERIFY(!cloud.error);
        // Three arcs of two quarter-turn pieces each between the move and the close.
        QCOMPARE(
            kinds(cloud.commands),
            (QList<Kind>{Kind::move, Kind::cubic, Kind::cubic, Kind::cubic, Kind::cubic, Kind::cubic, Kind::cubic, Kind::close}));
        // Index 0 is the move, and the arcs follow in pairs: 1 and 2, 3 and 4, 5 and 6. The even
        // indices therefore hold the arcs' ends.
        QCOMPARE(cloud.commands[2].points[2], QPointF(8, 13.1));
        QVERIFY(std::abs(cloud.commands[4].points[2].x() - 19.4) < 1e-9);
        // The third arc's radius 5 is short of the 10.72 chord: a half circle about its middle.
        const QPointF from(19.4, 10.9), to(23, 21), middle = (from + to) / 2;
        // The chord spans 3.6 by 10.1, which is about 10.72 long, so the radius has to grow from 5
        // to about 5.36 to reach both ends.
        const double half = std::hypot(to.x() - from.x(), to.y() - from.y()) / 2;
        // The first piece of the third arc ends halfway round the half circle, so it too must lie
        // half a chord from the middle.
        const QPointF top = cloud.commands[5].points[2];
        QVERIFY(std::abs(std::hypot(top.x() - middle.x(), top.y() - middle.y()) - half) < 1e-9);
        QVERIFY(std::abs(cloud.commands[6].points[2].x() - 23) < 1e-9);
    }

    void everyOutlineParses()
    {
        QList<QStringView> texts{skyOutlines::cloudText,         skyOutlines::sunRaysText,  skyOutlines::starsText,
                                 skyOutlines::fogText,           skyOutlines::horizonText,  skyOutlines::upText,
                                 skyOutlines::downText,          skyOutlines::eventRayText, skyOutlines::eventHighlightText,
                                 skyOutlines::moonHighlightsText};
        for (QStringView t : skyOutlines::windTexts)
            texts.append(t);
        for (QStringView t : skyOutlines::boltTexts)
            texts.append(t);
        // The outline's own text is the failure message, which tells which of the many texts was
        // refused.
        for (const QStringView t : texts)
            QVERIFY2(!parseSkyPath(t).error, qPrintable(t.toString()));
        QCOMPARE(skyOutlines::flakeText(11), QStringLiteral("M11.0 25v5m-2-4 4 3m-4 0 4-3"));
        // From (11, 30), m-2-4 moves to (9, 26) and the pair 4 3 draws to (13, 29). Then m-4 0
        // moves back to (9, 29), and 4-3 draws the crossing stroke to (13, 26).
        QCOMPARE(written(parseSkyPath(skyOutlines::flakeText(11)).commands),
                 QStringLiteral("M 11.00,25.00 L 11.00,30.00 M 9.00,26.00 L 13.00,29.00 M 9.00,29.00 L 13.00,26.00"));
        QCOMPARE(skyOutlines::flakes().size(), 6);
        QCOMPARE(skyOutlines::bolts().size(), 3);
        QCOMPARE(skyOutlines::wind().size(), 3);
        // The second star's tips, and the sun-ray stroke after "m8.6 8.6".
        QCOMPARE(skyOutlines::stars().boundingRect(), QRectF(3, 2, 25, 12));
        QVERIFY(written(parseSkyPath(skyOutlines::sunRaysText).commands).contains(u"M 16.30,14.30 L 17.70,15.70"));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SkyPathParserTest)
#include "tst_sky_path_parser.moc"
