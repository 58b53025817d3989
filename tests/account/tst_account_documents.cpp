/*
 * Checks how the account's settings document and personal-feed document are read, and which
 * calendar links come out of the second. Reading takes two stages: decode refuses text whose
 * members have the wrong kind, and validate, asked only after a successful decode, returns an
 * error for a well-formed document with an unacceptable schema, product or revision. Links come
 * from the document's feed token or, failing that, from its stated addresses, whose rule is also
 * tested alone through branded. A slot ending in _data fills the rows that Qt Test feeds to the
 * slot of the same name without the suffix.
 */
#include "PortableValues.h"
#include "account/CalendarAccountService.h"
#include "account/CalendarAccountSettings.h"
#include "account/CalendarPersonalFeeds.h"

#include <QTest>

using namespace brisvane;
using portable::j;

namespace {

// The site has no slash at its end while kBase below must end in one, because the expected links
// are built by plain concatenation, as in kBase + "abc/all.ics".
const QUrl kSite(QStringLiteral("https://brisvane.example.org"));
const QString kBase = QStringLiteral("https://brisvane.example.org/feeds/");

// The service runs at a local address but names kSite as its product site, so a link built from
// the wrong one of the two shows up in the comparisons.
CalendarAccountService service() { return CalendarAccountService::local(QUrl(QStringLiteral("http://127.0.0.1:9")), kSite); }

// Gives an absent link a visible word, so that one text column can expect either a link or none.
// The word must stay the same as the `none` constant in the row tables.
QString text(const std::optional<QString> &link) { return link ? *link : QStringLiteral("<none>"); }

} // namespace

class AccountDocumentsTest : public QObject
{
    Q_OBJECT

private slots:
    // The outcome names the stage that refuses: "unreadable" means decode fails, "settings" means
    // decode succeeds and validate reports an error, "valid" means neither objects.
    void settingsDocument_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("outcome"); // "valid", "settings" or "unreadable"
        // Zero is the lowest revision shown to pass; the row with -1 below is refused.
        QTest::newRow("revision 0, empty values")
            << j("{'schema':'quorlen.product-settings.v1','product':'calendar','revision':0,'values':{}}") << "valid";
        QTest::newRow("unknown keys ignored")
            << j("{'schema':'quorlen.product-settings.v1','product':'calendar','revision':7,'values':{'a':[1]},'at':'x'}")
            << "valid";
        // A negative revision is still a whole number, so decode takes it and validate refuses it.
        // The revision 1.5 further down fails earlier, in decode.
        QTest::newRow("negative revision")
            << j("{'schema':'quorlen.product-settings.v1','product':'calendar','revision':-1,'values':{}}") << "settings";
        QTest::newRow("product in capitals")
            << j("{'schema':'quorlen.product-settings.v1','product':'Calendar','revision':1,'values':{}}") << "settings";
        QTest::newRow("other schema")
            << j("{'schema':'quorlen.product-settings.v2','product':'calendar','revision':1,'values':{}}") << "settings";
        QTest::newRow("fractional revision")
            << j("{'schema':'quorlen.product-settings.v1','product':'calendar','revision':1.5,'values':{}}") << "unreadable";
        QTest::newRow("values not an object")
            << j("{'schema':'quorlen.product-settings.v1','product':'calendar','revision':1,'values':[]}") << "unreadable";
        // Values has no default: leaving it out is refused in decode, just as a list in its place
        // is.
        QTest::newRow("values missing") << j("{'schema':'quorlen.product-settings.v1','product':'calendar','revision':1}")
                                        << "unreadable";
    }

    void settingsDocument()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, outcome);
        const auto read = CalendarAccountSettings::decode(document);
        QCOMPARE(read.ok(), outcome != QLatin1String("unreadable"));
        // validate returns the error, if there is one, so an empty result means the document is
        // valid.
        if (read.ok())
            QCOMPARE(!read.value().validate(), outcome == QLatin1String("valid"));
    }

    // Members this app has no use for must come through decode unchanged, down to nested fractions
    // and nulls, since the same values also hold what other clients store.
    void settingsValuesKeptWhole()
    {
        const auto read = CalendarAccountSettings::decode(
            j("{'schema':'quorlen.product-settings.v1','product':'calendar','revision':42,"
              "'values':{'calendarPreferences':{'weekStart':'monday'},'other':{'n':2.5,'l':[true,null]}}}"));
        QVERIFY(read.ok());
        QCOMPARE(read.value().revision, 42);
        QVERIFY(read.value().values.value(QStringLiteral("other")) == portable::jv("{'n':2.5,'l':[true,null]}"));
        QCOMPARE(read.value().values.size(), 2);
    }

    // Unlike the settings document, this one needs nothing but its schema: a token or feeds member
    // that is absent or null is accepted. A member of the wrong kind makes the whole document
    // unreadable.
    void feedsDocument_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("valid");
        QTest::newRow("schema only") << j("{'schema':'quorlen.brisvane-feeds.v1'}") << true << true;
        QTest::newRow("nulls") << j("{'schema':'quorlen.brisvane-feeds.v1','feed_token':null,'feeds':null}") << true << true;
        QTest::newRow("other schema") << j("{'schema':'quorlen.brisvane-feeds.v2','feed_token':'t'}") << true << false;
        // Where decode fails there is nothing to validate, so the last column of these rows is
        // never compared.
        QTest::newRow("token not text") << j("{'schema':'quorlen.brisvane-feeds.v1','feed_token':5}") << false << false;
        QTest::newRow("link not text") << j("{'schema':'quorlen.brisvane-feeds.v1','feeds':{'all_url':true}}") << false << false;
        QTest::newRow("feeds not an object") << j("{'schema':'quorlen.brisvane-feeds.v1','feeds':'x'}") << false << false;
    }

    void feedsDocument()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, readable);
        QFETCH(bool, valid);
        const auto read = CalendarPersonalFeeds::decode(document);
        QCOMPARE(read.ok(), readable);
        if (read.ok())
            QCOMPARE(!read.value().validate(), valid);
    }

    // These rows use the schema 's' because the links are derived without asking validate; decode
    // alone has to accept the document.
    void derivedLinks_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("weather");
        QTest::addColumn<QString>("combined");
        const QString none = QStringLiteral("<none>");
        // clang-format off
        QTest::newRow("token wins over stated links")
            << j("{'schema':'s','feed_token':'T0k_en','feeds':{'events_url':'https://x.example/e.ics','all_url':'https://x.example/a.ics'}}")
            << kBase + "T0k_en/events.ics" << kBase + "T0k_en/weather.ics" << kBase + "T0k_en/all.ics";
        // Put into a path, this token would add segments: /feeds/a/../b/events.ics resolves to
        // /feeds/b/events.ics. It is ignored as if absent, and the one stated link is used
        // instead.
        QTest::newRow("token with other characters is not used")
            << j("{'schema':'s','feed_token':'a/../b','feeds':{'events_url':'https://x.example/e.ics'}}")
            << "https://x.example/e.ics" << none << none;
        // Blanks around a token are not trimmed away, although they are for stated links.
        QTest::newRow("token with blanks is not used") << j("{'schema':'s','feed_token':' ab '}") << none << none << none;
        // This row and the next pin the length limit: 256 characters still make links, 257 make
        // none.
        QTest::newRow("token of 256 characters")
            << j(QByteArray("{'schema':'s','feed_token':'") + QByteArray(256, 'x') + "'}")
            << kBase + QString(256, u'x') + "/events.ics" << kBase + QString(256, u'x') + "/weather.ics"
            << kBase + QString(256, u'x') + "/all.ics";
        QTest::newRow("token of 257 characters") << j(QByteArray("{'schema':'s','feed_token':'") + QByteArray(257, 'x') + "'}")
            << none << none << none;
        // The doubled backslash leaves \n for the JSON reader, which turns it into a line break
        // inside the link. Trimming removes it, and the weather link, which is nothing but blanks,
        // counts as absent.
        QTest::newRow("empty token falls back to stated links")
            << j("{'schema':'s','feed_token':'','feeds':{'events_url':'  https://x.example/e.ics\\n','weather_url':' \\n '}}")
            << "https://x.example/e.ics" << none << none;
        // What follows /cal/u/ in the path is appended to the feed folder: /cal/u/abc/events.ics
        // gives abc/events.ics. Scheme, host, port, query and fragment of the stated link are
        // dropped.
        QTest::newRow("stated links under /cal/u/ move to the feed folder, http and relative ones too")
            << j("{'schema':'s','feeds':{'events_url':'http://old.example:8080/cal/u/abc/events.ics?x=1#f',"
                 "'weather_url':'https://old.example/cal/u/','all_url':'/cal/u/abc/all.ics'}}")
            << kBase + "abc/events.ics" << kBase << kBase + "abc/all.ics";
        QTest::newRow("other paths pass through trimmed")
            << j("{'schema':'s','feeds':{'events_url':' https://old.example/cal/user/x.ics ','weather_url':'https://old.example/cal/u',"
                 "'all_url':'not a url at all'}}")
            << "https://old.example/cal/user/x.ics" << "https://old.example/cal/u" << none;
        QTest::newRow("no token, no feeds") << j("{'schema':'s'}") << none << none << none;
        // The public link does not stand in for a missing personal one.
        QTest::newRow("public link only")
            << j("{'schema':'s','feeds':{'public_events_url':'https://x.example/p.ics'}}") << none << none << none;
        // clang-format on
    }

    void derivedLinks()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, events);
        QFETCH(QString, weather);
        QFETCH(QString, combined);
        const auto read = CalendarPersonalFeeds::decode(document);
        QVERIFY(read.ok());
        QCOMPARE(text(read.value().eventsURL(service())), events);
        QCOMPARE(text(read.value().weatherURL(service())), weather);
        QCOMPARE(text(read.value().combinedURL(service())), combined);
    }

    // One stated link through the rule: the service's "/cal/u/" folder, however it is stated,
    // lands in the product site's https feed folder; anything else is offered only over https.
    void statedLink_data()
    {
        // Plain literals streamed into a row become QString, so \n and \t in this table are real
        // blanks and need no doubled backslash.
        QTest::addColumn<QString>("stated");
        QTest::addColumn<QString>("offered");
        const QString none = QStringLiteral("<none>");
        // clang-format off
        QTest::newRow("https under /cal/u/") << "https://old.example/cal/u/abc/events.ics?x=1#f" << kBase + "abc/events.ics";
        QTest::newRow("plain http under /cal/u/, with a port")
            << "http://old.example:8080/cal/u/abc/weather.ics" << kBase + "abc/weather.ics";
        QTest::newRow("relative under /cal/u/") << "/cal/u/abc/all.ics" << kBase + "abc/all.ics";
        QTest::newRow("relative, blanks around") << " \n/cal/u/abc/all.ics\t" << kBase + "abc/all.ics";
        // The host counts as little here as in the full links; the path alone decides.
        QTest::newRow("without a scheme, on a host") << "//old.example/cal/u/abc/all.ics" << kBase + "abc/all.ics";
        QTest::newRow("the folder itself") << "http://old.example/cal/u/" << kBase;
        // The path is taken decoded, so %20 appears as a space in the offered text.
        QTest::newRow("escaped path, read decoded") << "/cal/u/a%20b/events.ics" << kBase + "a b/events.ics";
        QTest::newRow("https elsewhere passes trimmed") << "  https://x.example/e.ics " << "https://x.example/e.ics";
        // The match includes the slash after u. Without it, /cal/user/x.ics would be taken for a
        // link in the folder and cut in the middle of a segment.
        QTest::newRow("https, a longer segment than u") << "https://old.example/cal/user/x.ics" << "https://old.example/cal/user/x.ics";
        QTest::newRow("https, /cal/u without its slash") << "https://old.example/cal/u" << "https://old.example/cal/u";
        // Plain http is accepted under /cal/u/ because the result is rebuilt on the https site.
        // Elsewhere the address would be offered as it stands, so it is dropped.
        QTest::newRow("plain http elsewhere") << "http://x.example/e.ics" << none;
        QTest::newRow("relative elsewhere") << "/feeds/abc/events.ics" << none;
        QTest::newRow("relative, a longer segment than u") << "/cal/user/x.ics" << none;
        QTest::newRow("other scheme elsewhere") << "webcal://x.example/e.ics" << none;
        QTest::newRow("not a link") << "not a url at all" << none;
        QTest::newRow("blanks only") << " \n\t " << none;
        QTest::newRow("empty") << "" << none;
        // clang-format on
    }

    void statedLink()
    {
        QFETCH(QString, stated);
        QFETCH(QString, offered);
        QCOMPARE(text(CalendarPersonalFeeds::branded(stated, service())), offered);
    }

    // The closing slash in the path matters because file names are appended directly to this
    // address.
    void builtInFeedFolderIsSecure()
    {
        const QUrl base(CalendarPersonalFeeds::feedBaseURL(CalendarAccountService::builtIn()));
        QCOMPARE(base.scheme(), QStringLiteral("https"));
        QCOMPARE(base.path(), QStringLiteral("/feeds/"));
        QCOMPARE(base.host(), CalendarAccountService::builtIn().productSite.host());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_GUILESS_MAIN(AccountDocumentsTest)
#include "tst_account_documents.moc"
