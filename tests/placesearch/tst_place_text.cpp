// The gazetteer's text rules: folding, the full-text query built from what the user typed
// (nothing typed may act as query syntax), and the subtitle and address texts.

#include "platform/placesearch/GazetteerReader.h"
#include "platform/placesearch/GazetteerText.h"

#include <QTest>

using namespace brisvane;

// These tests call the text functions directly and open a real index only for the hostile
// fragments, so a failure shows whether the built query or the search is at fault.
class TestPlaceText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldsLettersWithoutDecomposition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("ø") << QStringLiteral("Tromsø") << QStringLiteral("tromso");
        QTest::newRow("æ and ø") << QStringLiteral("Ærøskøbing") << QStringLiteral("aeroskobing");
        QTest::newRow("ß") << QStringLiteral("Großenhain") << QStringLiteral("grossenhain");
        QTest::newRow("dotless i") << QStringLiteral("Kırıkkale") << QStringLiteral("kirikkale");
        // Only ł is replaced. ó and ź are lower-cased but keep their marks, because the index
        // ignores those itself.
        QTest::newRow("ł, ź left to the index") << QStringLiteral("Łódź") << QStringLiteral("lódź");
        // One letter may become two, as œ gives "oe" and þ gives "th", so folded text can be
        // longer than its source. The à keeps its accent.
        QTest::newRow("đ, œ, þ") << QStringLiteral("Đà Œ Þ") << QStringLiteral("dà oe th");
        QTest::newRow("plain") << QStringLiteral("Oslo") << QStringLiteral("oslo");
    }
    void foldsLettersWithoutDecomposition()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldedPlaceText(text), folded);
    }

    void indexTextAddsFormWithoutApostrophes()
    {
        // The second form follows after a space, so both "djamena" and "ndjam" begin a word of the
        // indexed text.
        QCOMPARE(placeIndexText(u"N'Djamena"), QStringLiteral("n'djamena ndjamena"));
        // The whole name is repeated, not just the word with the apostrophe, and the typographic
        // apostrophe is removed like the plain one.
        QCOMPARE(placeIndexText(u"Ra’s al Khaymah"), QStringLiteral("ra’s al khaymah ras al khaymah"));
        // Without an apostrophe both forms would be equal, so only one is written.
        QCOMPARE(placeIndexText(u"Tromsø"), QStringLiteral("tromso"));
    }

    // Every word becomes one quoted prefix string with its quotes doubled; words without a
    // letter or digit are dropped, since they would be empty phrases.
    void matchQueryQuotesEveryWord_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("query");
        // clang-format off
        QTest::newRow("empty") << QString() << QString();
        // The no-break space counts as white space too, so pasted text made only of it yields no
        // query.
        QTest::newRow("whitespace only") << QStringLiteral(" \t\n\u00a0 ") << QString();
        QTest::newRow("one letter") << QStringLiteral("O") << QStringLiteral("\"o\"*");
        QTest::newRow("two words, spaces around") << QStringLiteral("  New   York ") << QStringLiteral("\"new\"* \"york\"*");
        QTest::newRow("folded") << QStringLiteral("TROMSØ") << QStringLiteral("\"tromso\"*");
        // The inner quote is doubled to stay inside the string. The star comes after the closing
        // quote, where it means prefix.
        QTest::newRow("quote inside") << QStringLiteral("a\"b") << QStringLiteral("\"a\"\"b\"*");
        // Three quotes in a row are the opening one plus the doubled typed one, and the same again
        // in reverse at the end.
        QTest::newRow("quoted phrase") << QStringLiteral("\"oslo\"") << QStringLiteral("\"\"\"oslo\"\"\"*");
        // An empty query stands for nothing to search. A quoted word of punctuation alone would
        // leave the index a phrase without any term.
        QTest::newRow("lone quote") << QStringLiteral("\"") << QString();
        QTest::newRow("lone star") << QStringLiteral("*") << QString();
        QTest::newRow("lone minus") << QStringLiteral("-") << QString();
        QTest::newRow("parentheses") << QStringLiteral("( )") << QString();
        // Quoted and lower-cased, OR becomes a third word to be found instead of an operator.
        QTest::newRow("OR") << QStringLiteral("oslo OR bergen") << QStringLiteral("\"oslo\"* \"or\"* \"bergen\"*");
        // Words are split at white space only, so the parentheses stay attached to their
        // neighbours inside the quotes.
        QTest::newRow("NEAR") << QStringLiteral("NEAR(oslo bergen)") << QStringLiteral("\"near(oslo\"* \"bergen)\"*");
        QTest::newRow("column filter") << QStringLiteral("name:oslo") << QStringLiteral("\"name:oslo\"*");
        QTest::newRow("NOT by minus") << QStringLiteral("-oslo") << QStringLiteral("\"-oslo\"*");
        // The typed star is text inside the quotes, and only the added one after them has a
        // meaning.
        QTest::newRow("star and quote") << QStringLiteral("oslo\"*") << QStringLiteral("\"oslo\"\"*\"*");
        // clang-format on
    }
    void matchQueryQuotesEveryWord()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, query);
        QCOMPARE(placeMatchQuery(fragment), query);
    }

    // The same hostile fragments against a real index: no error, and each finds what its
    // words would as plain words.
    void hostileFragmentsSearchAsText_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("titles");
        const QStringList none;
        const QStringList oslo{QStringLiteral("Oslo")};
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("whitespace only") << QStringLiteral("   ") << none;
        QTest::newRow("lone quote") << QStringLiteral("\"") << none;
        QTest::newRow("unbalanced quote") << QStringLiteral("\"osl") << oslo;
        QTest::newRow("quoted") << QStringLiteral("\"oslo\"") << oslo;
        QTest::newRow("star") << QStringLiteral("*") << none;
        QTest::newRow("star after") << QStringLiteral("osl*") << oslo;
        // As an operator, OR would find Oslo. As a word it must occur in the name together with
        // the other two, so nothing matches.
        QTest::newRow("OR is a word") << QStringLiteral("oslo OR bergen") << none;
        QTest::newRow("quoted OR") << QStringLiteral("\"oslo\" OR \"bergen\"") << none;
        QTest::newRow("NEAR is a word") << QStringLiteral("NEAR(oslo bergen)") << none;
        // The index ignores the punctuation around a word, leaving "oslo" as the prefix to look
        // for.
        QTest::newRow("minus is no NOT") << QStringLiteral("-oslo") << oslo;
        QTest::newRow("parentheses") << QStringLiteral("(oslo)") << oslo;
        // Read as a column filter this could find Oslo. As text it asks for "name" followed by
        // "oslo", which no place has.
        QTest::newRow("column filter") << QStringLiteral("name:oslo") << none;
        QTest::newRow("caret") << QStringLiteral("^osl") << oslo;
        QTest::newRow("AND") << QStringLiteral("AND") << none;
    }
    void hostileFragmentsSearchAsText()
    {
        QFETCH(QString, fragment);
        QFETCH(QStringList, titles);
        // The reader is used directly, without the search object, so its answers come back as
        // plain results and no task has to be run.
        auto reader = GazetteerReader::open(QStringLiteral(BRISVANE_FIXTURE_GAZETTEER));
        QVERIFY(reader.ok());
        const auto found = reader.value()->suggestions(fragment);
        // A query the index could not parse would fail here, which keeps a syntax error apart from
        // an empty list.
        QVERIFY(found.ok());
        QStringList got;
        for (const PlaceSuggestion &s : found.value())
            got.append(s.title);
        QCOMPARE(got, titles);
    }

    void subtitleAndAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("address");
        QTest::newRow("all three") << QStringLiteral("Tromsø") << QStringLiteral("Troms") << QStringLiteral("Norway")
                                   << QStringLiteral("Troms, Norway") << QStringLiteral("Tromsø, Troms, Norway");
        // The subtitle keeps the region because it stands beside the title, while the address
        // contains the name already and leaves the repetition out.
        QTest::newRow("region is the name") << QStringLiteral("Oslo") << QStringLiteral("Oslo") << QStringLiteral("Norway")
                                            << QStringLiteral("Oslo, Norway") << QStringLiteral("Oslo, Norway");
        // A missing region takes its separator with it, so neither text gets a stray comma.
        QTest::newRow("no region") << QStringLiteral("Vaduz") << QString() << QStringLiteral("Liechtenstein")
                                   << QStringLiteral("Liechtenstein") << QStringLiteral("Vaduz, Liechtenstein");
    }
    void subtitleAndAddress()
    {
        QFETCH(QString, name);
        QFETCH(QString, region);
        QFETCH(QString, country);
        QFETCH(QString, subtitle);
        QFETCH(QString, address);
        // placeSubtitle() is not given the name, so it cannot drop a region equal to it. Only
        // placeAddress() can compare the two.
        QCOMPARE(placeSubtitle(region, country), subtitle);
        QCOMPARE(placeAddress(name, region, country), address);
    }
};

QTEST_GUILESS_MAIN(TestPlaceText)
#include "tst_place_text.moc"
