/*
 * Checks the account's JSON value type: what decode reads or refuses, when two values are equal,
 * and that encoded gives back the text that was read. The fixtures are JSON texts or values built
 * by hand, and the helper `read` turns a text into a value for the rows that compare or write.
 * Equality is tested on its own because the other slots rely on it for their verdicts.
 */
#include "account/CalendarAccountJSON.h"

#include <QTest>

using namespace brisvane;
using Json = CalendarAccountJSON;

// Registers the type with Qt's metatype system, which test columns use. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(brisvane::CalendarAccountJSON)

namespace {

// JSON written with single quotes, for readable rows.
QByteArray j(const char *text) { return QByteArray(text).replace('\'', '"'); }

// For fixtures that must be readable. It aborts on a bad one, since a QTest macro cannot return
// from a function with a result.
Json read(const QByteArray &text)
{
    auto value = Json::decode(text);
    if (!value.ok())
        qFatal("unreadable fixture %s", text.constData());
    return value.value();
}

} // namespace

class AccountJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Json>("expected");
        QTest::newRow("null") << QByteArray("null") << Json();
        QTest::newRow("true") << QByteArray("true") << Json(true);
        QTest::newRow("1 is a number") << QByteArray("1") << Json(1.0);
        QTest::newRow("\"1\" is a string") << QByteArray("\"1\"") << Json("1");
        // Numbers have a single kind, so the fraction sign in the text leaves no trace.
        QTest::newRow("2.0 equals 2") << QByteArray("2.0") << Json(2);
        QTest::newRow("negative fraction") << QByteArray("-0.25") << Json(-0.25);
        QTest::newRow("nested") << j("{'a':[1,'x',null,{'b':false}],'c':{}}")
                                << Json(Json::Object{{QStringLiteral("a"),
                                                      Json(Json::Array{Json(1), Json("x"), Json(),
                                                                       Json(Json::Object{{QStringLiteral("b"), Json(false)}})})},
                                                     {QStringLiteral("c"), Json(Json::Object{})}});
        QTest::newRow("empty array") << QByteArray("[]") << Json(Json::Array{});
    }

    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(Json, expected);
        auto value = Json::decode(text);
        QVERIFY(value.ok());
        // Compared apart from the value, so that a misread kind, such as a number taken for a
        // bool, is reported as such.
        QCOMPARE(value.value().kind(), expected.kind());
        QVERIFY(value.value() == expected);
    }

    void refusesMalformedText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        // Two complete values do not make a document; text left over after the first is refused.
        QTest::newRow("two values") << QByteArray("1,2");
        QTest::newRow("bare word") << QByteArray("yes");
        QTest::newRow("open object") << QByteArray("{\"a\":");
    }

    void refusesMalformedText()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!Json::decode(text).ok());
    }

    void equality_data()
    {
        QTest::addColumn<Json>("left");
        QTest::addColumn<Json>("right");
        QTest::addColumn<bool>("equal");
        QTest::newRow("object key order") << read(j("{'a':1,'b':[true]}")) << read(j("{'b':[true],'a':1}")) << true;
        QTest::newRow("array order") << read("[1,2]") << read("[2,1]") << false;
        // Kinds are never converted for a comparison: 1, "1" and true are three different values.
        QTest::newRow("number and string") << Json(1) << Json("1") << false;
        QTest::newRow("number and bool") << Json(1) << Json(true) << false;
        QTest::newRow("zero and false") << Json(0) << Json(false) << false;
        QTest::newRow("null and empty object") << Json() << Json(Json::Object{}) << false;
        // A key holding null is not the same as a missing key. The settings merge depends on that
        // difference.
        QTest::newRow("extra key") << read(j("{'a':1}")) << read(j("{'a':1,'b':null}")) << false;
        QTest::newRow("deep difference") << read(j("{'a':[{'b':1}]}")) << read(j("{'a':[{'b':2}]}")) << false;
    }

    void equality()
    {
        QFETCH(Json, left);
        QFETCH(Json, right);
        QFETCH(bool, equal);
        QCOMPARE(left == right, equal);
        // Asked both ways round, so that a comparison walking only the left side's keys cannot
        // pass the extra-key row.
        QCOMPARE(right == left, equal);
    }

    void integersAreDoubles()
    {
        // 2^53 + 1 has no double of its own: it reads as 2^53.
        QVERIFY(read("9007199254740993") == Json(9007199254740992.0));
        QVERIFY(read("9007199254740993") == read("9007199254740992"));
    }

    void writesWhatItReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        // C++ reads \\' as a backslash and a quote, and j turns the quote into a double one. The
        // JSON text is thus "t\"ext", a string with an escaped quote inside.
        QTest::newRow("scalars") << j("[null,true,false,0.5,-3,'t\\'ext']");
        QTest::newRow("object") << j("{'a':{'b':[1,{'c':null}]},'d':'é'}");
        QTest::newRow("bare string") << j("'x'");
        QTest::newRow("bare number") << QByteArray("12");
        QTest::newRow("bare null") << QByteArray("null");
    }

    void writesWhatItReads()
    {
        QFETCH(QByteArray, text);
        const Json value = read(text);
        const QByteArray written = value.encoded();
        // The comparison is byte for byte, so rows must be written without blanks, in the compact
        // form that encoded produces.
        QCOMPARE(written, text);
        QVERIFY(read(written) == value);
    }
};

QTEST_GUILESS_MAIN(AccountJsonTest)
#include "tst_account_json.moc"
