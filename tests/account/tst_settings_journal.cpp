/*
 * Tests how a device's calendar settings are merged with an account's, and how the journal that
 * carries the merge state is stored, loaded and started. A journal holds the last agreed settings
 * (accepted), the device's current ones (pending) and optionally the account's as last seen
 * (remote). Reconciling takes these with a fresh account document: accepted is the base that shows
 * which side changed, and remote tells an entry deleted on the account from one it never had. The
 * small builders at the top turn short texts into full settings, so that a data row can state a
 * whole merge in a few words. Activation tests cover the step before any merge, where a stored
 * journal, the device's settings and the subject they belong to decide the starting state.
 */
#include "PortableValues.h"
#include "account/CalendarSettingsJournal.h"
#include "account/CalendarSettingsMerge.h"
#include "platform/defaults/UserDefaults.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace brisvane;
using namespace portable;
using Json = CalendarAccountJSON;
using Settings = CalendarPortablePreferences;

namespace {

const QString kSubject = QStringLiteral("subject-1");

// A list of presets written as "A B* C": each letter is an id, a star marks a renamed preset.
QList<BrisvaneBackgroundPreset> presets(const QString &ids)
{
    QList<BrisvaneBackgroundPreset> out;
    // Skipping empty parts makes an empty text give an empty list instead of a preset with an
    // empty id.
    for (const QString &word : ids.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString id = word.left(1);
        // The name equals the id unless starred, so "A B*" gives A named "A" and B named "B
        // changed". presetIds() relies on this to turn the list back into text.
        out.append(preset(id, word.endsWith(QLatin1Char('*')) ? id + QStringLiteral(" changed") : id));
    }
    return out;
}

// Starts from the common preferences() and replaces the sky part, so two values built here differ
// in their presets alone and a merge has nothing else to decide.
Settings withPresets(const QString &ids)
{
    Settings value = preferences();
    value.sky = sky(presets(ids));
    return value;
}

// Builds the account side of a merge. With no settings, the preferences key is left out unless the
// caller passes it in values, which is how a test supplies a malformed entry.
CalendarAccountSettings document(const std::optional<Settings> &settings, Json::Object values = {})
{
    if (settings)
        values.insert(Settings::kValuesKey, *settings->toAccountJson());
    return CalendarAccountSettings{.schema = QString::fromLatin1(CalendarAccountSettings::kSchema),
                                   .product = QString::fromLatin1(CalendarAccountSettings::kProduct),
                                   .revision = 3,
                                   .values = std::move(values)};
}

// The sync time and both flags start absent, so a test sets just the ones it is about. Without a
// remote, the journal stands for a device that has not yet seen the account's settings.
CalendarSettingsJournal journal(const Settings &accepted, const Settings &pending, std::optional<Settings> remote = std::nullopt)
{
    return CalendarSettingsJournal{.accepted = accepted,
                                   .pending = pending,
                                   .remote = std::move(remote),
                                   .lastSuccessfulSync = std::nullopt,
                                   .mayUpload = std::nullopt,
                                   .adoptAccount = std::nullopt};
}

// The word is not checked here. Tests use this to build settings that encode well but are refused
// later, such as "Monday" with a capital or "friday".
Settings weekStart(const char *word)
{
    Settings value = preferences();
    value.weekStart = QString::fromLatin1(word);
    return value;
}

// The reverse of presets(), keeping list order, so a comparison checks ids, renames and sequence
// at once. The sky part must be present, since it is dereferenced without a test.
QString presetIds(const Settings &value)
{
    QStringList out;
    for (const auto &p : value.sky->customPresets)
        out.append(p.name == p.id ? p.id : p.id + QLatin1Char('*'));
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots by name, calling a slot ending in _data first to fill the table
// and then its partner once per row. One object serves the whole run.
class SettingsJournalTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, giving d1.json, d2.json and so on. As the object outlives a single
    // row, the numbers do not repeat and no test sees entries left by another.
    int m_count = 0;

    std::unique_ptr<UserDefaults> freshStore()
    {
        return std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("d%1.json").arg(++m_count)));
    }

private slots:
    // The key ends in the base64url form of the subject's UTF-8 bytes, without padding. "ab?>"
    // would be "YWI/Pg==" in plain base64 and becomes "YWI_Pg"; "?>>" would be "Pz4+" and becomes
    // "Pz4-".
    void key_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << kSubject << "calendar.account.journal.c3ViamVjdC0x";
        QTest::newRow("slash and padding") << "ab?>"
                                           << "calendar.account.journal.YWI_Pg";
        QTest::newRow("plus") << "?>>"
                              << "calendar.account.journal.Pz4-";
        // The two characters take two bytes each in UTF-8, C3 BB C3 BF, which encode to "w7vDvw".
        // A Latin-1 conversion would give two bytes and another key.
        QTest::newRow("utf-8 bytes") << QStringLiteral("\u00fb\u00ff") << "calendar.account.journal.w7vDvw";
    }

    void key()
    {
        QFETCH(QString, subject);
        QFETCH(QString, key);
        QCOMPARE(CalendarSettingsJournal::key(subject), key);
    }

    void savesAndLoads()
    {
        auto store = freshStore();
        auto full = journal(weekStart("sunday"), withPresets("A B"), preferences());
        // The fraction is one eighth, which a binary floating-point number holds exactly, so the
        // equality check below is not upset by a decimal that has to be rounded.
        full.lastSuccessfulSync = instantFromReferenceSeconds(787654321.125);
        // One flag is false and the other true, so the round trip would show a false that came
        // back as absent as well as two flags swapped.
        full.mayUpload = false;
        full.adoptAccount = true;
        // save() returns something that tests true on failure, hence the negation.
        QVERIFY(!full.save(kSubject, *store));
        auto loaded = CalendarSettingsJournal::load(kSubject, *store);
        // Both parts are needed: a key with no journal also loads without error but holds no
        // value, and the next line dereferences it.
        QVERIFY(loaded.ok() && loaded.value());
        QVERIFY(*loaded.value() == full);

        // Another account's journal is a key of its own.
        QVERIFY(CalendarSettingsJournal::load(QStringLiteral("other"), *store).value() == std::nullopt);

        // Optional parts left out read as absent; false is not absent.
        store->setData(CalendarSettingsJournal::key(kSubject),
                       j("{'accepted':") + preferences().toAccountJson()->encoded() + j(",'pending':") +
                           preferences().toAccountJson()->encoded() + j(",'remote':null,'mayUpload':false,'future':1}"));
        // Covers two ways of being absent, an explicit null for remote and keys left out for the
        // sync time and adoptAccount. The unknown key "future" must not make the load fail.
        loaded = CalendarSettingsJournal::load(kSubject, *store);
        QVERIFY(loaded.ok() && loaded.value());
        QVERIFY(!loaded.value()->remote && !loaded.value()->lastSuccessfulSync && !loaded.value()->adoptAccount);
        QCOMPARE(loaded.value()->mayUpload, std::optional<bool>(false));
    }

    // The second column tells the kinds of failure apart: true where the JSON has the right shape
    // but the settings in it break a rule, false where the text or its structure cannot be read.
    void loadRefuses_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("invalidSettings");
        const QByteArray good = preferences().toAccountJson()->encoded();
        QTest::newRow("not json") << QByteArray("{accepted") << false;
        QTest::newRow("pending missing") << j("{'accepted':") + good + '}' << false;
        QTest::newRow("flag of the wrong kind")
            << j("{'accepted':") + good + j(",'pending':") + good + j(",'mayUpload':'yes'}") << false;
        // The week start is matched by case, so "Monday" is well-formed JSON that fails
        // validation, where "monday" would pass.
        QTest::newRow("invalid pending") << j("{'accepted':") + good + j(",'pending':") +
                weekStart("Monday").toAccountJson()->encoded() +
                '}' << true;
    }

    void loadRefuses()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, invalidSettings);
        auto store = freshStore();
        store->setData(CalendarSettingsJournal::key(kSubject), stored);
        const auto loaded = CalendarSettingsJournal::load(kSubject, *store);
        QVERIFY(!loaded.ok());
        // Asking for one alternative of the error variant checks both ways: the structural rows
        // must carry some other error type.
        QCOMPARE(std::holds_alternative<CalendarIdentityError>(loaded.error()), invalidSettings);
        // A refused load must leave the stored bytes as they were, so that reading a bad journal
        // does not destroy it.
        QCOMPARE(store->data(CalendarSettingsJournal::key(kSubject)), std::optional<QByteArray>(stored));
    }

    // An entry stored as a string counts as no journal, not as a broken one. The text "{}" lacks
    // the required parts and would be refused if it were read as journal data.
    void loadIgnoresOtherKinds()
    {
        auto store = freshStore();
        store->setString(CalendarSettingsJournal::key(kSubject), QStringLiteral("{}"));
        const auto loaded = CalendarSettingsJournal::load(kSubject, *store);
        QVERIFY(loaded.ok() && !loaded.value());
    }

    void threeWay_data()
    {
        // These columns are byte arrays, so the missing marker is written as QByteArray("-"). A
        // bare literal would be stored as a QString and not match the column type.
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("remote");
        QTest::addColumn<QByteArray>("previous");
        QTest::addColumn<QByteArray>("expected");
        // "-" is a missing value.
        // clang-format off
        QTest::newRow("remote missing") << j("{'a':1}") << j("{'a':0}") << QByteArray("-") << QByteArray("-") << j("{'a':1}");
        // Local equals base, so the device has made no change and the account's 2 replaces 1.
        QTest::newRow("device unchanged: account wins") << j("{'a':1}") << j("{'a':1}") << j("{'a':2}") << QByteArray("-") << j("{'a':2}");
        // Local 3 and remote 2 both differ from base 1. The device's value is taken, so a local
        // change is not lost to a simultaneous one on the account.
        QTest::newRow("both changed: device wins") << j("{'a':3}") << j("{'a':1}") << j("{'a':2}") << QByteArray("-") << j("{'a':3}");
        QTest::newRow("keys of either side kept") << j("{'d':1}") << j("{}") << j("{'r':1}") << QByteArray("-") << j("{'d':1,'r':1}");
        // A list under a key such as "points" is treated as one value. The device's [1,2] replaces
        // the account's [1,3]; the two are not joined into [1,2,3].
        QTest::newRow("other lists whole, device changed") << j("{'points':[1,2]}") << j("{'points':[1]}") << j("{'points':[1,3]}") << QByteArray("-") << j("{'points':[1,2]}");
        QTest::newRow("other lists whole, device unchanged") << j("{'points':[1]}") << j("{'points':[1]}") << j("{'points':[3]}") << QByteArray("-") << j("{'points':[3]}");
        // With no ids to tell them apart, both device elements pair with the account's first one
        // and take its "m" of 1. The account's second element is not added, so the result has two
        // elements, not three.
        QTest::newRow("elements without id all meet the first")
            << j("{'customEras':[{'n':1},{'n':2}]}") << j("{}") << j("{'customEras':[{'m':1},{'m':2}]}") << QByteArray("-")
            << j("{'customEras':[{'m':1,'n':1},{'m':1,'n':2}]}");
        // Elements with the same id are merged field by field by the same rule. The new name comes
        // from the device, contrast 0.9 from the account because the device left it at 0.5, and
        // "extra" is kept from the account.
        QTest::newRow("element fields merge")
            << j("{'customPresets':[{'id':'A','name':'new','contrast':0.5}]}") << j("{'customPresets':[{'id':'A','name':'old','contrast':0.5}]}")
            << j("{'customPresets':[{'id':'A','name':'old','contrast':0.9,'extra':1}]}") << QByteArray("-")
            << j("{'customPresets':[{'id':'A','name':'new','contrast':0.9,'extra':1}]}");
        // An object and a scalar have no fields in common to merge, so the value is decided whole.
        // The device changed 1 into an object, and that object stays.
        QTest::newRow("object against scalar: changed device wins") << j("{'a':{'b':1}}") << j("{'a':1}") << j("{'a':2}") << QByteArray("-") << j("{'a':{'b':1}}");
        // clang-format on
    }

    void threeWay()
    {
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, remote);
        QFETCH(QByteArray, previous);
        QFETCH(QByteArray, expected);
        // "-" is not valid JSON, so the marker cannot clash with a real value. Local and expected
        // are dereferenced directly below and must never use it.
        auto value = [](const QByteArray &text) {
            return text == "-" ? std::nullopt : std::optional<Json>(Json::decode(text).value());
        };
        // The optionals are named variables because the merge receives pointers into them; they
        // have to live until the call returns. A missing value is passed as a null pointer.
        const auto b = value(base), r = value(remote), p = value(previous);
        const Json merged = threeWayMerge(*value(local), b ? &*b : nullptr, r ? &*r : nullptr, p ? &*p : nullptr);
        QVERIFY2(merged == *value(expected), merged.encoded().constData());
    }

    void idKeyedLists_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("previous"); // "-": no remote in the journal
        QTest::addColumn<QString>("expected");
        // B is unchanged since the agreed state, was on the account when last seen and is gone
        // now. That can only be a deletion there, so the device drops it too.
        QTest::newRow("deleted elsewhere") << "A B"
                                           << "A B"
                                           << "A"
                                           << "A B"
                                           << "A";
        // Differs from the row above in the previous column alone. The account did not have B when
        // last seen, so its absence is no deletion and the device's B stays.
        QTest::newRow("never seen on the account") << "A B"
                                                   << "A B"
                                                   << "A"
                                                   << "A"
                                                   << "A B";
        // Without a remembered account state there is no proof that B was ever there, so the merge
        // keeps it rather than risk losing it.
        QTest::newRow("first synchronisation keeps it") << "A B"
                                                        << "A B"
                                                        << "A"
                                                        << "-"
                                                        << "A B";
        // B was renamed on the device after the agreed state, and that edit outweighs the
        // account's deletion.
        QTest::newRow("device edit outlives remote deletion") << "A B*"
                                                              << "A B"
                                                              << "A"
                                                              << "A B"
                                                              << "A B*";
        // B is in the agreed state but no longer on the device, so it was deleted here. The
        // account's unchanged copy must not bring it back.
        QTest::newRow("device deletion wins") << "A"
                                              << "A B"
                                              << "A B"
                                              << "A B"
                                              << "A";
        // The device's order comes first and new account entries are appended in the account's
        // order. C stands before A on the account, yet the result is "A C D".
        QTest::newRow("account additions follow in its order") << "A"
                                                               << "A"
                                                               << "C A D"
                                                               << "A"
                                                               << "A C D";
        // The rename of B is taken from the account, but its new position is not: the device's
        // order A, B remains.
        QTest::newRow("account edit taken") << "A B"
                                            << "A B"
                                            << "B* A"
                                            << "A B"
                                            << "A B*";
        QTest::newRow("both added") << "A N"
                                    << "A"
                                    << "A M"
                                    << "A"
                                    << "A N M";
    }

    void idKeyedLists()
    {
        QFETCH(QString, device);
        QFETCH(QString, accepted);
        QFETCH(QString, account);
        QFETCH(QString, previous);
        QFETCH(QString, expected);
        // A "-" gives no remote at all, which differs from a remote with an empty preset list: the
        // latter would say that the account was seen and held none.
        const auto remote = previous == QLatin1String("-") ? std::nullopt : std::optional<Settings>(withPresets(previous));
        const auto merged = journal(withPresets(accepted), withPresets(device), remote).reconcile(document(withPresets(account)));
        QVERIFY(merged.ok());
        QCOMPARE(presetIds(merged.value()), expected);
    }

    // Applies the id rules to eras, with several changes at once. The account moved A to 1500, and
    // the device removed B and added N, so the result is A with the new year, then N.
    void erasMergeById()
    {
        Settings device = preferences(), agreed = preferences(), account = preferences();
        device.year = year({era(QStringLiteral("A"), QStringLiteral("A")), era(QStringLiteral("N"), QStringLiteral("New"))});
        agreed.year = year({era(QStringLiteral("A"), QStringLiteral("A")), era(QStringLiteral("B"), QStringLiteral("B"))});
        account.year = year({era(QStringLiteral("A"), QStringLiteral("A"), 1500), era(QStringLiteral("B"), QStringLiteral("B"))});
        const auto merged = journal(agreed, device, agreed).reconcile(document(account));
        QVERIFY(merged.ok());
        const auto &eras = merged.value().year->customEras;
        // QCOMPARE leaves the test on a mismatch, so the size check also keeps the indexed reads
        // below within the list.
        QCOMPARE(eras.size(), 2);
        QCOMPARE(eras.at(0).startYear, 1500);
        QCOMPARE(eras.at(1).id, QStringLiteral("N"));
    }

    void scalars_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("expected");
        QTest::newRow("account changed") << "monday"
                                         << "monday"
                                         << "sunday"
                                         << "sunday";
        // Both sides moved from monday to the same day, so there is no conflict to settle. A real
        // conflict is covered by the threeWay rows.
        QTest::newRow("both changed") << "sunday"
                                      << "monday"
                                      << "sunday"
                                      << "sunday";
        QTest::newRow("device changed") << "sunday"
                                        << "monday"
                                        << "monday"
                                        << "sunday";
        QTest::newRow("neither") << "monday"
                                 << "monday"
                                 << "monday"
                                 << "monday";
    }

    void scalars()
    {
        QFETCH(QString, device);
        QFETCH(QString, accepted);
        QFETCH(QString, account);
        QFETCH(QString, expected);
        // Repeats the row with mayUpload absent, false and true, because the flag must have no
        // influence on the merged settings.
        for (const std::optional<bool> mayUpload :
             {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
            auto j = journal(weekStart(accepted.toLatin1()), weekStart(device.toLatin1()));
            j.mayUpload = mayUpload;
            const auto merged = j.reconcile(document(weekStart(account.toLatin1())));
            QVERIFY(merged.ok());
            QCOMPARE(merged.value().weekStart, expected);
        }
    }

    void reconcileEdges()
    {
        // No preferences in the document: pending, whatever the flags.
        auto adopting = journal(weekStart("monday"), weekStart("sunday"));
        // Adopting means taking the account's settings over, but this document has none under the
        // preferences key. The device's sunday is kept instead of being lost.
        adopting.adoptAccount = true;
        auto merged = adopting.reconcile(document(std::nullopt, {{QStringLiteral("other"), Json(1)}}));
        QVERIFY(merged.ok() && merged.value() == weekStart("sunday"));

        // Adopting: the account's settings, with the device's year where the account has none.
        adopting.pending.year = year({era(QStringLiteral("mine"), QStringLiteral("Mine"))});
        Settings account = weekStart("monday");
        account.showGregorianDates = true;
        // The accepted and account values are both monday and the device has sunday, so an
        // ordinary merge would choose sunday. Adopting gives monday, which shows that the device's
        // changes are set aside here.
        merged = adopting.reconcile(document(account));
        QVERIFY(merged.ok());
        Settings expected = account;
        expected.year = adopting.pending.year;
        QVERIFY(merged.value() == expected);

        // An unreadable or invalid document's settings are refused.
        auto plain = journal(preferences(), preferences());
        // A string stands where an object of settings belongs, so decoding fails with a JSON
        // error. The "friday" case below decodes but fails validation, giving the other error
        // type.
        merged = plain.reconcile(document(std::nullopt, {{Settings::kValuesKey, Json("x")}}));
        QVERIFY(!merged.ok() && std::holds_alternative<json::JsonError>(merged.error()));
        merged = plain.reconcile(document(weekStart("friday")));
        QVERIFY(!merged.ok() && std::holds_alternative<CalendarIdentityError>(merged.error()));
    }

    // The outcome depends on what is stored for this subject, whose settings the device holds and
    // whether they differ from the journal's pending ones. In the flags text the first character
    // is mayUpload and the second adoptAccount.
    void activation_data()
    {
        QTest::addColumn<QString>("stored"); // "none", "journal", "unreadable", "invalid"
        QTest::addColumn<QString>("localSubject"); // "", "same", "other"
        QTest::addColumn<bool>("deviceChanged");
        QTest::addColumn<bool>("applyPending");
        QTest::addColumn<QString>("flags"); // mayUpload/adoptAccount: "-" absent, "f", "t"
        QTest::newRow("first sign-in") << "none"
                                       << "" << false << false << "--";
        QTest::newRow("same account, no journal") << "none"
                                                  << "same" << false << false << "--";
        // The device's settings belong to someone else, so they must not reach this account:
        // upload is barred and the account's settings are to be adopted.
        QTest::newRow("other account's settings on the device") << "none"
                                                                << "other" << false << false << "ft";
        // A journal that cannot be read does not block activation. The result is the same as with
        // no journal at all.
        QTest::newRow("unreadable journal starts afresh") << "unreadable"
                                                          << "same" << false << false << "--";
        QTest::newRow("invalid journal, other account: adopt") << "invalid"
                                                               << "other" << false << false << "ft";
        // Nothing changed since the journal was stored, so its own flags come through unaltered:
        // upload still barred, adoption still due.
        QTest::newRow("journal, unchanged device") << "journal"
                                                   << "same" << false << false << "ft";
        // The device now has sunday against the stored monday. The flags turn from "ft" to "tf",
        // since adopting the account's settings would throw this change away.
        QTest::newRow("journal, changed while signed out") << "journal"
                                                           << "same" << true << false << "tf";
        // The difference on the device is another account's and not an edit to this one. The
        // stored pending settings are kept, applyPending is set, and the flags stay as they were.
        QTest::newRow("journal, other account's settings on the device") << "journal"
                                                                         << "other" << true << true << "ft";
    }

    void activation()
    {
        QFETCH(QString, stored);
        QFETCH(QString, localSubject);
        QFETCH(bool, deviceChanged);
        QFETCH(bool, applyPending);
        QFETCH(QString, flags);
        auto store = freshStore();
        // A stored journal still adopting, its upload barred.
        auto kept = journal(weekStart("monday"), weekStart("monday"));
        kept.mayUpload = false;
        kept.adoptAccount = true;
        if (stored == QLatin1String("journal"))
            QVERIFY(!kept.save(kSubject, *store));
        else if (stored == QLatin1String("unreadable"))
            store->setData(CalendarSettingsJournal::key(kSubject), QByteArray("{\"accepted\":"));
        else if (stored == QLatin1String("invalid"))
            store->setData(CalendarSettingsJournal::key(kSubject), weekStart("Monday").toAccountJson()->encoded());
        // An empty word leaves the entry out altogether, as on a device that has never been tied
        // to an account.
        if (!localSubject.isEmpty())
            store->setString(CalendarSettingsJournal::localSubjectKey,
                             localSubject == QLatin1String("same") ? kSubject : QStringLiteral("x"));

        const Settings device = weekStart(deviceChanged ? "sunday" : "monday");
        const auto activated = activateJournal(kSubject, device, *store);
        QVERIFY(activated.ok());
        const CalendarSettingsJournal &result = activated.value().journal;
        QCOMPARE(activated.value().applyPending, applyPending);
        auto flag = [](const std::optional<bool> &value) {
            return !value ? QLatin1Char('-') : *value ? QLatin1Char('t') : QLatin1Char('f');
        };
        QCOMPARE(QString(flag(result.mayUpload)) + flag(result.adoptAccount), flags);
        // When applyPending is set, the journal's monday survives although the device has sunday;
        // otherwise the device's current settings become the pending ones.
        QVERIFY(result.pending == (applyPending ? kept.pending : device));
        // A fresh journal takes the device's settings as both accepted and pending. A later merge
        // then sees no local change, so differing scalar values come from the account.
        if (stored != QLatin1String("journal"))
            QVERIFY(result.accepted == device && !result.remote && !result.lastSuccessfulSync);
    }

    // "Sunday" with a capital is not a valid week start. Activation must fail and leave no journal
    // under the key, so that invalid settings are not stored as an agreed state.
    void activationRefusesInvalidDeviceSettings()
    {
        auto store = freshStore();
        const auto activated = activateJournal(kSubject, weekStart("Sunday"), *store);
        QVERIFY(!activated.ok());
        QVERIFY(!store->contains(CalendarSettingsJournal::key(kSubject)));
    }
};

// Runs the tests without a GUI application. The moc output is included below because a class with
// Q_OBJECT that is defined in a .cpp file needs it there, after the class definition.
QTEST_GUILESS_MAIN(SettingsJournalTest)
#include "tst_settings_journal.moc"
