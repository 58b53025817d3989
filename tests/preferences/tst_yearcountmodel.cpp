/*
 * Exercises the model that holds the user's own eras and the selected era id, and keeps both in a
 * settings store. It loads them at construction, dropping stored eras that the account would
 * refuse; later changes go through its methods, which update the store and announce by signal. The
 * tests therefore fill the store before building a model, attach spies after it, and read back
 * through the store or a second model. The store is handed over by reference and has to outlive
 * the model.
 */
#include "preferences/YearCountModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;

namespace {

// Valid in all its fields as long as the id and label are, so a test can spoil one field and know
// why the era is refused.
YearCountEra custom(const QString &id, const QString &label = QStringLiteral("Mine"))
{
    return {id, label, 1990, 5, 17, YearCountRollover::anniversary, false, QStringLiteral("Why"), false};
}

// Gives the stored form, a JSON array as bytes. The type counts: the same JSON held as a string is
// not loaded.
QByteArray erasJson(const QList<YearCountEra> &eras)
{
    QJsonArray array;
    for (const auto &era : eras)
        array.append(writeYearCountEra(era));
    return QJsonDocument(array).toJson();
}

QStringList ids(const QList<YearCountEra> &eras)
{
    QStringList out;
    for (const auto &era : eras)
        out << era.id;
    return out;
}

} // namespace

class TestYearCountModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    // Numbers the files y1.json, y2.json and so on, so each call starts with a file no earlier
    // call has used. Data-driven tests need this because they run once per row. Declare the
    // returned store before the model: locals are destroyed in reverse order, so the model goes
    // first.
    std::unique_ptr<UserDefaults> freshStore()
    {
        return std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("y%1.json").arg(++m_count)));
    }

private slots:
    // Falling back to the default selection must not store it, so a key that was absent before
    // loading is still absent afterwards.
    void freshStoreSelectsCovidAndWritesNothing()
    {
        auto store = freshStore();
        YearCountModel model(*store);
        QCOMPARE(model.selectedID(), QStringLiteral("covid"));
        QVERIFY(model.customEras().isEmpty());
        QCOMPARE(model.selectedEra().id, QStringLiteral("covid"));
        QCOMPARE(model.allEras().size(), 9);
        QVERIFY(!store->contains(YearCountModel::selectedKey));
        QVERIFY(!store->contains(YearCountModel::customKey));
    }

    // An invalid QVariant in either stored column means that the key is absent. The last two
    // columns hold the selection and the era ids expected after loading, in stored order.
    void storedSelectionsAndEras_data()
    {
        QTest::addColumn<QVariant>("storedSelection");
        QTest::addColumn<QVariant>("storedEras");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("loaded");

        const auto blank = custom(QStringLiteral("custom-blank"), QStringLiteral("  "));
        const auto word = custom(QStringLiteral("custom-word"), QStringLiteral("Word"));
        auto farFuture = custom(QStringLiteral("custom-far"));
        farFuture.startYear = 9000;
        auto impossibleDay = custom(QStringLiteral("custom-30feb"));
        impossibleDay.startMonth = 2;
        impossibleDay.startDay = 30;
        auto flaggedPreset = custom(QStringLiteral("custom-flag"));
        flaggedPreset.isPreset = true;
        const auto presetID = custom(QStringLiteral("ai"));
        const auto longLabel = custom(QStringLiteral("custom-long"), QString(101, u'x'));
        QList<YearCountEra> many;
        for (int i = 0; i < 101; ++i)
            many << custom(QStringLiteral("custom-%1").arg(i));
        // Swaps the rule name inside the bytes, so the text is still good JSON but names an
        // unknown rollover.
        QByteArray badRule = erasJson({word});
        badRule.replace("anniversary", "easter");

        QTest::newRow("a preset stays selected") << QVariant(QStringLiteral("viking")) << QVariant() << "viking" << QStringList();
        QTest::newRow("selection of a missing era")
            << QVariant(QStringLiteral("custom-gone")) << QVariant(erasJson({word})) << "covid" << QStringList{"custom-word"};
        QTest::newRow("selection of a stored era") << QVariant(QStringLiteral("custom-word")) << QVariant(erasJson({word}))
                                                   << "custom-word" << QStringList{"custom-word"};
        QTest::newRow("selection stored as another kind") << QVariant(true) << QVariant() << "covid" << QStringList();
        QTest::newRow("a blank label is dropped")
            << QVariant() << QVariant(erasJson({blank, word})) << "covid" << QStringList{"custom-word"};
        // One good era sits among five that are refused, which shows that a refused era takes
        // neither its neighbours nor the list with it. The selected era is one of those dropped,
        // so the selection falls back too.
        QTest::newRow("eras the account refuses are dropped")
            << QVariant(QStringLiteral("custom-far"))
            << QVariant(erasJson({farFuture, word, impossibleDay, flaggedPreset, presetID, longLabel})) << "covid"
            << QStringList{"custom-word"};
        QTest::newRow("a repeated id keeps the first")
            << QVariant() << QVariant(erasJson({word, custom(QStringLiteral("custom-word"), QStringLiteral("Second"))}))
            << "covid" << QStringList{"custom-word"};
        // Unlike a refused value, an era that cannot be decoded loses the whole list, and the
        // selection of custom-word goes with it.
        QTest::newRow("unreadable rule drops the list")
            << QVariant(QStringLiteral("custom-word")) << QVariant(badRule) << "covid" << QStringList();
        QTest::newRow("not json") << QVariant() << QVariant(QByteArray("[{")) << "covid" << QStringList();
        QTest::newRow("an object, not a list") << QVariant() << QVariant(QByteArray("{}")) << "covid" << QStringList();
        QTest::newRow("a string, not data") << QVariant() << QVariant(QString::fromUtf8(erasJson({word}))) << "covid"
                                            << QStringList();
        QStringList first100;
        for (int i = 0; i < 100; ++i)
            first100 << QStringLiteral("custom-%1").arg(i);
        // 101 are stored; custom-0 to custom-99 are kept and custom-100 is cut off.
        QTest::newRow("at most 100 eras") << QVariant() << QVariant(erasJson(many)) << "covid" << first100;
    }

    void storedSelectionsAndEras()
    {
        QFETCH(QVariant, storedSelection);
        QFETCH(QVariant, storedEras);
        QFETCH(QString, selected);
        QFETCH(QStringList, loaded);
        auto store = freshStore();
        if (storedSelection.isValid())
            store->setValue(YearCountModel::selectedKey, storedSelection);
        if (storedEras.isValid())
            store->setValue(YearCountModel::customKey, storedEras);

        YearCountModel model(*store);
        QCOMPARE(model.selectedID(), selected);
        QCOMPARE(ids(model.customEras()), loaded);
        QVERIFY2(!model.accountPreferences().validate(), "what loads can always travel");
        // A stored text naming no era is replaced at construction; anything else is left as it was.
        const bool fellBack = storedSelection.typeId() == QMetaType::QString && storedSelection != QVariant(selected);
        // fellBack is true for custom-gone, as the model picked covid instead. It is false for
        // viking, which is kept, for the boolean, which is not a string, and for an absent key.
        if (fellBack)
            QCOMPARE(store->string(YearCountModel::selectedKey), std::optional<QString>(QStringLiteral("covid")));
        else
            QCOMPARE(store->value(YearCountModel::selectedKey), storedSelection);
        // Dropping eras affects the model alone; the stored list is not rewritten by loading.
        QCOMPARE(store->value(YearCountModel::customKey), storedEras);
    }

    void addingTrimsClampsSelectsAndStores()
    {
        auto store = freshStore();
        YearCountModel model(*store);
        // A spy records signals directly as they are sent, so the counts can be checked without an
        // event loop.
        QSignalSpy erasSpy(&model, &YearCountModel::customErasChanged);
        QSignalSpy selectionSpy(&model, &YearCountModel::selectedIDChanged);

        // Month 14 is brought down to 12 and day 0 up to 1, while label and explanation lose their
        // surrounding blanks.
        QVERIFY(model.addCustom(QStringLiteral("  Word  "), 1990, 14, 0, QStringLiteral(" why\n"),
                                YearCountRollover::firstSummerDay, false));
        QCOMPARE(erasSpy.count(), 1);
        QCOMPARE(selectionSpy.count(), 1);
        const YearCountEra added = model.customEras().first();
        QCOMPARE(added.label, QStringLiteral("Word"));
        QCOMPARE(added.explanation, QStringLiteral("why"));
        QCOMPARE(added.startMonth, qint64(12));
        QCOMPARE(added.startDay, qint64(1));
        QVERIFY(!added.isPreset && !added.startsAtOne);
        // The prefix and an upper-case UUID without braces. \A and \z tie the pattern to the whole
        // text; $ would also allow a trailing line break.
        QVERIFY(QRegularExpression(QStringLiteral("\\Acustom-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\z"))
                    .match(added.id)
                    .hasMatch());
        QCOMPARE(model.selectedID(), added.id);

        // Both keys are stored, and a new model reads the same settings back.
        YearCountModel reloaded(*store);
        QCOMPARE(reloaded.selectedID(), added.id);
        QCOMPARE(reloaded.customEras(), model.customEras());
    }

    // Month and day are within range in all rows, so clamping has nothing to do. 30 February
    // passes the ranges of 1 to 12 and 1 to 31, and is refused because no such date exists.
    void addingRefusesWhatTheAccountWouldRefuse_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("year");
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("blank label") << QStringLiteral(" \n ") << qint64(2000) << qint64(1) << qint64(1) << QString();
        QTest::newRow("label of 101") << QString(101, u'x') << qint64(2000) << qint64(1) << qint64(1) << QString();
        QTest::newRow("explanation of 2001")
            << QStringLiteral("A") << qint64(2000) << qint64(1) << qint64(1) << QString(2001, u'x');
        QTest::newRow("year 5001") << QStringLiteral("A") << qint64(5001) << qint64(1) << qint64(1) << QString();
        QTest::newRow("year -5001") << QStringLiteral("A") << qint64(-5001) << qint64(1) << qint64(1) << QString();
        QTest::newRow("30 February") << QStringLiteral("A") << qint64(2000) << qint64(2) << qint64(30) << QString();
    }

    void addingRefusesWhatTheAccountWouldRefuse()
    {
        QFETCH(QString, label);
        QFETCH(qint64, year);
        QFETCH(qint64, month);
        QFETCH(qint64, day);
        QFETCH(QString, explanation);
        auto store = freshStore();
        YearCountModel model(*store);
        QSignalSpy erasSpy(&model, &YearCountModel::customErasChanged);
        QSignalSpy storeSpy(store.get(), &UserDefaults::valueChanged);
        QVERIFY(!model.addCustom(label, year, month, day, explanation, YearCountRollover::anniversary, true));
        QVERIFY(model.customEras().isEmpty());
        QCOMPARE(model.selectedID(), QStringLiteral("covid"));
        QCOMPARE(erasSpy.count(), 0);
        QCOMPARE(storeSpy.count(), 0);
    }

    void addingStopsAtOneHundredEras()
    {
        auto store = freshStore();
        YearCountModel model(*store);
        // Fills the list to its limit of 100; the next one is refused and the full list still
        // passes validation.
        for (int i = 0; i < 100; ++i)
            QVERIFY(
                model.addCustom(QStringLiteral("Era %1").arg(i), 2000, 1, 1, QString(), YearCountRollover::januaryFirst, true));
        QVERIFY(!model.addCustom(QStringLiteral("One more"), 2000, 1, 1, QString(), YearCountRollover::januaryFirst, true));
        QCOMPARE(model.customEras().size(), 100);
        QVERIFY(!model.accountPreferences().validate());
    }

    void deleting()
    {
        auto store = freshStore();
        YearCountModel model(*store);
        // A new era goes to the end of the list and becomes the selection, so last() finds it, and
        // the second one is the selected era when it is deleted.
        model.addCustom(QStringLiteral("Kept"), 2000, 1, 1, QString(), YearCountRollover::januaryFirst, true);
        const YearCountEra kept = model.customEras().last();
        model.addCustom(QStringLiteral("Gone"), 2000, 1, 1, QString(), YearCountRollover::januaryFirst, true);
        const YearCountEra gone = model.customEras().last();
        QSignalSpy erasSpy(&model, &YearCountModel::customErasChanged);
        QSignalSpy selectionSpy(&model, &YearCountModel::selectedIDChanged);
        QSignalSpy storeSpy(store.get(), &UserDefaults::valueChanged);

        // A built-in era is turned away before anything changes, so no signal comes from the model
        // or the store.
        model.deleteCustomEra(yearCountPresets().first());
        QCOMPARE(erasSpy.count() + selectionSpy.count() + storeSpy.count(), 0);

        model.deleteCustomEra(gone);
        QCOMPARE(model.selectedID(), QStringLiteral("covid"));
        QCOMPARE(ids(model.customEras()), QStringList{kept.id});
        QCOMPARE(erasSpy.count(), 1);
        QCOMPARE(selectionSpy.count(), 1);

        model.setSelectedID(kept.id);
        model.deleteCustomEra(custom(QStringLiteral("custom-nobody")));
        QCOMPARE(erasSpy.count(), 2); // an in-place edit announces even when nothing matched
        QCOMPARE(model.selectedID(), kept.id);
        QCOMPARE(YearCountModel::loadCustomEras(*store), model.customEras());
    }

    void assigningTheSameSelectionWritesWithoutAnnouncing()
    {
        auto store = freshStore();
        YearCountModel model(*store);
        // A second store object on the same file can change the key without going through the
        // model.
        UserDefaults other(store->filePath());
        QSignalSpy spy(&model, &YearCountModel::selectedIDChanged);
        model.setSelectedID(QStringLiteral("ai"));
        other.remove(YearCountModel::selectedKey);
        // The model already holds ai, so a setter that returned early on equal values would leave
        // the key removed. It writes again but announces nothing.
        model.setSelectedID(QStringLiteral("ai"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(store->string(YearCountModel::selectedKey), std::optional<QString>(QStringLiteral("ai")));

        QSignalSpy erasSpy(&model, &YearCountModel::customErasChanged);
        model.setCustomEras({});
        QCOMPARE(erasSpy.count(), 0);
    }

    void lookupsPreferPresetsAndFallBackToAlthing()
    {
        auto store = freshStore();
        YearCountModel model(*store);
        // The setter takes an id that belongs to a built-in era, whereas loading would drop it.
        // Lookup finds the built-in one first, so its label is Covid and not Shadow.
        model.setCustomEras({custom(QStringLiteral("covid"), QStringLiteral("Shadow"))});
        QCOMPARE(model.era(QStringLiteral("covid"))->label, QStringLiteral("Covid"));
        // Setting does not check that the id exists. selectedEra then gives althing, while
        // construction falls back to covid, so the two defaults must not be mixed up.
        model.setSelectedID(QStringLiteral("nothing"));
        QCOMPARE(model.selectedEra().id, QStringLiteral("althing"));
        QCOMPARE(model.era(QStringLiteral("nothing")), std::nullopt);
    }

    void applyingAccountPreferences()
    {
        auto store = freshStore();
        YearCountModel model(*store);
        model.addCustom(QStringLiteral("Local"), 2000, 1, 1, QString(), YearCountRollover::januaryFirst, true);
        const auto before = model.accountPreferences();
        QSignalSpy erasSpy(&model, &YearCountModel::customErasChanged);
        QSignalSpy selectionSpy(&model, &YearCountModel::selectedIDChanged);
        QSignalSpy storeSpy(store.get(), &UserDefaults::valueChanged);

        // One era over the limit. The refusal is all or nothing: selection, eras and store stay as
        // they were, and no signal is sent.
        QList<YearCountEra> tooMany;
        for (int i = 0; i < 101; ++i)
            tooMany << custom(QStringLiteral("custom-%1").arg(i));
        QCOMPARE(model.applyAccountPreferences({QStringLiteral("covid"), tooMany}),
                 std::optional(CalendarSettingsValidationError::invalid));
        QCOMPARE(model.accountPreferences(), before);
        QCOMPARE(erasSpy.count() + selectionSpy.count() + storeSpy.count(), 0);

        // Selection and eras arrive together, and the selected id is in the new list. They replace
        // the local settings, so the era called Local is gone, and each signal fires once.
        const CalendarYearPreferences incoming{QStringLiteral("custom-remote"), {custom(QStringLiteral("custom-remote"))}};
        QCOMPARE(model.applyAccountPreferences(incoming), std::nullopt);
        QCOMPARE(model.accountPreferences(), incoming);
        QCOMPARE(erasSpy.count(), 1);
        QCOMPARE(selectionSpy.count(), 1);
        YearCountModel reloaded(*store);
        QCOMPARE(reloaded.accountPreferences(), incoming);

        // The same value again announces nothing.
        QCOMPARE(model.applyAccountPreferences(incoming), std::nullopt);
        QCOMPARE(erasSpy.count(), 1);
        QCOMPARE(selectionSpy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestYearCountModel)
#include "tst_yearcountmodel.moc"
