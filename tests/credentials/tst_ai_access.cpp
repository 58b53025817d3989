/*
 * Checks how two JSON answers, one on AI access and one on an OpenRouter credential, are read in
 * two stages. decode looks at keys and types and fails when a required value is missing or of the
 * wrong type. validate then judges the contents, among them the manage page against the one passed
 * in, and reports a settings error. The helpers build answers that pass both stages, and the
 * refusal tests change one thing in a fresh copy, so a failure points at that change.
 */
#include "credentials/CalendarAIAccess.h"
#include "credentials/CalendarOpenRouterCredential.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace brisvane;

namespace {

// The page handed to validate as the expected one. The helpers write its toString() text into the
// JSON, so the accepted value and the expected one cannot drift apart.
const QUrl kManage(QStringLiteral("https://accounts.quorlen.com/accounts/profile/"));

// An answer that passes as it stands. Its last key is one the decoded type does not have, so the
// tests that expect success also show that unknown fields are ignored.
QJsonObject aiJson()
{
    return QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.project-ai.v1")},
                       {QStringLiteral("project"), QStringLiteral("calendar")},
                       {QStringLiteral("configured"), false},
                       {QStringLiteral("key_valid"), false},
                       {QStringLiteral("enabled"), true},
                       {QStringLiteral("model"), QStringLiteral("deepseek/deepseek-v4-flash-0731")},
                       {QStringLiteral("manage_url"), kManage.toString()},
                       {QStringLiteral("unknown"), 1}};
}

// validated_at is left out because it is optional: the answer passes without it, and tests add a
// date when they need one.
QJsonObject openRouterJson()
{
    return QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.openrouter-credential.v1")},
                       {QStringLiteral("configured"), true},
                       {QStringLiteral("key_valid"), true},
                       {QStringLiteral("manage_url"), kManage.toString()}};
}

QByteArray bytes(const QJsonObject &object) { return QJsonDocument(object).toJson(); }

} // namespace

class AIAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void aiAccessDecodes()
    {
        const auto access = CalendarAIAccess::decode(bytes(aiJson()));
        QVERIFY(access.ok());
        // enabled differs from the other two flags, so reading it from one of their keys would
        // show up in the comparison.
        const CalendarAIAccess expected{.schema = QStringLiteral("quorlen.project-ai.v1"),
                                        .project = QStringLiteral("calendar"),
                                        .configured = false,
                                        .key_valid = false,
                                        .enabled = true,
                                        .model = QStringLiteral("deepseek/deepseek-v4-flash-0731"),
                                        .manage_url = kManage.toString()};
        QVERIFY(*access == expected);
        // The flags are not related to each other.
        QCOMPARE(access->validate(kManage), std::nullopt);
    }

    void aiAccessValidate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("other schema") << QStringLiteral("schema") << QStringLiteral("quorlen.project-ai.v2");
        // Differs from the accepted project only in its capital letter, so the comparison has to
        // be case-sensitive.
        QTest::newRow("other project") << QStringLiteral("project") << QStringLiteral("Calendar");
        // A prefix of the accepted model name, so matching only the beginning would let it
        // through.
        QTest::newRow("other model") << QStringLiteral("model") << QStringLiteral("deepseek/deepseek-v4");
        QTest::newRow("manage page without final slash")
            << QStringLiteral("manage_url") << QStringLiteral("https://accounts.quorlen.com/accounts/profile");
        QTest::newRow("manage page on http")
            << QStringLiteral("manage_url") << QStringLiteral("http://accounts.quorlen.com/accounts/profile/");
        // QUrl lower-cases the host when it parses, so two QUrl values would compare equal here;
        // the text itself has to be compared.
        QTest::newRow("manage page in other case")
            << QStringLiteral("manage_url") << QStringLiteral("https://Accounts.quorlen.com/accounts/profile/");
        // Scheme and path are those of kManage, so the host alone has to make the difference.
        QTest::newRow("manage page elsewhere")
            << QStringLiteral("manage_url") << QStringLiteral("https://evil.example/accounts/profile/");
    }

    void aiAccessValidate()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QJsonObject object = aiJson();
        object.insert(key, value);
        const auto access = CalendarAIAccess::decode(bytes(object));
        // The replaced value is still text, as its key requires, so decoding has to succeed and
        // the refusal has to come from validate.
        QVERIFY(access.ok());
        QCOMPARE(access->validate(kManage), std::optional(CalendarIdentityError::settings));
    }

    void aiAccessNeedsEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: removed
        // Seven keys with two rows each give 14 rows; the three after the loop cover values of the
        // wrong type.
        for (const char *key : {"schema", "project", "configured", "key_valid", "enabled", "model", "manage_url"}) {
            QTest::addRow("%s missing", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Undefined);
            QTest::addRow("%s null", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Null);
        }
        // Types are not converted: the text "true" does not count as a flag, and in the next row
        // neither does the number 1.
        QTest::newRow("enabled as text") << QStringLiteral("enabled") << QJsonValue(QStringLiteral("true"));
        QTest::newRow("configured as number") << QStringLiteral("configured") << QJsonValue(1);
        QTest::newRow("model as number") << QStringLiteral("model") << QJsonValue(1);
    }

    void aiAccessNeedsEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object = aiJson();
        // Undefined takes the key out, while null keeps it with a null value. Both have to fail in
        // decode, before validate could be asked.
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        QVERIFY(!CalendarAIAccess::decode(bytes(object)).ok());
    }

    void openRouterValidate_data()
    {
        // An absent or null date is accepted. A date that is present has to be a full date and
        // time with a zone.
        QTest::addColumn<QJsonValue>("validatedAt"); // undefined: missing
        QTest::addColumn<QString>("manage");
        QTest::addColumn<bool>("valid");
        const QString page = kManage.toString();
        QTest::newRow("no date") << QJsonValue(QJsonValue::Undefined) << page << true;
        QTest::newRow("null date") << QJsonValue(QJsonValue::Null) << page << true;
        QTest::newRow("fraction and Z") << QJsonValue(QStringLiteral("2026-12-17T04:35:12.123Z")) << page << true;
        QTest::newRow("no fraction") << QJsonValue(QStringLiteral("2026-12-17T04:35:12Z")) << page << true;
        // A fraction of a single digit and an offset written with a colon are both accepted; the
        // same offset without the colon is refused below.
        QTest::newRow("offset") << QJsonValue(QStringLiteral("2026-12-17T04:35:12.5+01:00")) << page << true;
        QTest::newRow("bare date") << QJsonValue(QStringLiteral("2026-12-17")) << page << false;
        QTest::newRow("not a date") << QJsonValue(QStringLiteral("yesterday")) << page << false;
        // Without Z or an offset the text does not name a definite instant.
        QTest::newRow("no zone") << QJsonValue(QStringLiteral("2026-12-17T04:35:12")) << page << false;
        QTest::newRow("offset without colon") << QJsonValue(QStringLiteral("2026-12-17T04:35:12+0100")) << page << false;
        // Has the right shape, but February has no 30th, so checking the pattern of digits is not
        // enough. The hour 24 in the next row is the same kind of case.
        QTest::newRow("no such day") << QJsonValue(QStringLiteral("2026-02-30T04:35:12Z")) << page << false;
        QTest::newRow("no such hour") << QJsonValue(QStringLiteral("2026-12-17T24:35:12Z")) << page << false;
        QTest::newRow("other manage page") << QJsonValue(QJsonValue::Undefined)
                                           << QStringLiteral("https://accounts.quorlen.com/accounts/profile") << false;
    }

    void openRouterValidate()
    {
        QFETCH(QJsonValue, validatedAt);
        QFETCH(QString, manage);
        QFETCH(bool, valid);
        QJsonObject object = openRouterJson();
        object.insert(QStringLiteral("manage_url"), manage);
        // openRouterJson has no such key, so skipping the insert leaves it missing, while a null
        // value goes in as a real JSON null.
        if (!validatedAt.isUndefined())
            object.insert(QStringLiteral("validated_at"), validatedAt);
        const auto credential = CalendarOpenRouterCredential::decode(bytes(object));
        // Even "yesterday" decodes: the date is taken as plain text at this stage and judged only
        // by validate.
        QVERIFY(credential.ok());
        const std::optional<CalendarIdentityError> expected =
            valid ? std::nullopt : std::optional(CalendarIdentityError::settings);
        QCOMPARE(credential->validate(kManage), expected);
    }

    void openRouterChecksSchemaAndKeys()
    {
        QJsonObject object = openRouterJson();
        object.insert(QStringLiteral("schema"), QStringLiteral("quorlen.openrouter-credential.v2"));
        // The other schema name is still text, so decoding yields a credential and validate is the
        // one to refuse it.
        QCOMPARE(CalendarOpenRouterCredential::decode(bytes(object))->validate(kManage),
                 std::optional(CalendarIdentityError::settings));
        // validated_at is not in this list, since a credential without it is accepted.
        for (const char *key : {"schema", "configured", "key_valid", "manage_url"}) {
            QJsonObject missing = openRouterJson();
            missing.remove(QLatin1String(key));
            QVERIFY2(!CalendarOpenRouterCredential::decode(bytes(missing)).ok(), key);
        }
        // A number fails in decode already, unlike a badly written date text, which gets as far as
        // validate.
        QJsonObject wrongDate = openRouterJson();
        wrongDate.insert(QStringLiteral("validated_at"), 3);
        QVERIFY(!CalendarOpenRouterCredential::decode(bytes(wrongDate)).ok());
    }
};

QTEST_GUILESS_MAIN(AIAccessTest)
#include "tst_ai_access.moc"
