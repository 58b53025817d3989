/*
 * Checks the background model against a settings store on disk: what it accepts from a stored
 * record, how each change alters its state, which signals go out and what is written back. Each
 * test takes a new store, builds a model over it and changes it through the public methods. Many
 * then build a second model on the same store, which must read back the state the first one holds.
 * The store is declared before the model, which keeps writing to it and so must not outlive it.
 * Signal spies are attached after the setup steps, so their counts cover only the calls that
 * follow.
 */
#include "preferences/BrisvaneBackgroundModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;

namespace {

using Model = BrisvaneBackgroundModel;

// Starts from a complete, valid record, so a row differs from a readable one only in what its
// lambda changes. Returns bytes, the form in which the model expects its record.
QByteArray recordJson(const std::function<void(QJsonObject &)> &change)
{
    QJsonObject record = *writeSkyPreferences(freshBackgroundState());
    change(record);
    return QJsonDocument(record).toJson();
}

// With ordinary arguments this makes a preset the account accepts. A row breaks one rule at a time
// through the id, the name or the built-in flag.
QJsonObject presetObject(const QString &id, const QString &name, bool builtIn = false)
{
    return *writeBackgroundPreset({id, name, backgroundStarterPresets().at(1).points, 0.5, 0.5, builtIn});
}

// Nine is one more than addPoint() will go to, so such a list can only come from a stored record.
QJsonArray ninePoints()
{
    QJsonArray points;
    for (int i = 0; i < 9; ++i)
        points.append(*writeColorPoint({QString::number(i), QStringLiteral("112233FF"), 0.5, 0.5}));
    return points;
}

// Counts every announcement of the model, whatever the property.
struct Announcements
{
    explicit Announcements(Model &model)
    {
        // Starting at methodOffset() leaves out the signals inherited from QObject, such as
        // destroyed(), so only the model's own are counted.
        const QMetaObject *meta = model.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                spies.emplace_back(std::make_unique<QSignalSpy>(&model, meta->method(i)));
    }
    // Compare the totals before and after a call to see whether it announced anything at all.
    int total() const
    {
        int sum = 0;
        for (const auto &spy : spies)
            sum += spy->count();
        return sum;
    }
    // A QSignalSpy is a QObject and cannot be moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

} // namespace

class TestBackgroundModel : public QObject
{
    Q_OBJECT

private:
    // One folder serves all tests and is deleted with the test object.
    QTemporaryDir m_dir;
    int m_count = 0;
    std::unique_ptr<UserDefaults> freshStore()
    {
        // The counter is raised before use, giving b1.json, b2.json and so on. Every data row
        // therefore starts from a file that nothing has written to.
        return std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("b%1.json").arg(++m_count)));
    }

private slots:
    void firstStartUsesFreshValuesAndWritesNothing()
    {
        auto store = freshStore();
        Model model(*store);
        QCOMPARE(model.accountPreferences(), freshBackgroundState());
        QCOMPARE(model.source(), BrisvaneBackgroundSource::dynamic);
        QCOMPARE(model.starfieldMode(), BrisvaneStarfieldMode::darkOnly);
        QCOMPARE(model.points(), backgroundStarterPresets().first().points);
        QCOMPARE(model.contrast(), 0.56);
        QCOMPARE(model.texture(), 0.18);
        QCOMPARE(model.sumarAccentHexRGBA(), QStringLiteral("45DEC2FF"));
        // Just the starter presets, since no custom ones exist yet. presets() lists both kinds
        // together.
        QCOMPARE(model.presets().size(), 3);
        QVERIFY(!store->contains(Model::storageKey));
        // The switch is on already, so this changes no value, yet it is enough to create the
        // record that construction left unwritten.
        model.setShowsRavens(true);
        QVERIFY(store->contains(Model::storageKey));
    }

    void storedRecords_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<BrisvaneSkyPreferences>("expected");
        const BrisvaneSkyPreferences fresh = freshBackgroundState();
        // Works on a copy of the fresh state, so rows cannot influence one another.
        auto expect = [&](auto change) {
            auto s = fresh;
            change(s);
            return s;
        };

        // A fresh state has the ravens on as well. The two other changed fields show that the
        // record was really read and not replaced by the defaults.
        QTest::newRow("missing switch reads as on") << QVariant(recordJson([](auto &r) {
            r.remove("showsRavens");
            r["showsShootingStars"] = false;
            r["source"] = "custom";
        })) << expect([](auto &s) {
            s.showsShootingStars = false;
            s.source = BrisvaneBackgroundSource::custom;
        });
        // The changed contrast proves that the record was accepted: falling back to fresh values
        // would give 0.56.
        QTest::newRow("null switch reads as on") << QVariant(recordJson([](auto &r) {
            r["showsWeatherEffects"] = QJsonValue::Null;
            r["contrast"] = 0.25;
        })) << expect([](auto &s) { s.contrast = 0.25; });
        // Missing or null is tolerated, but a wrong type rejects the whole record. The stored
        // contrast of 0.25 is lost with it.
        QTest::newRow("switch of another type is unreadable") << QVariant(recordJson([](auto &r) {
            r["showsRavens"] = "no";
            r["contrast"] = 0.25;
        })) << fresh;
        // Unlike a switch, the preset list has no default, and leaving it out makes the record
        // unreadable.
        QTest::newRow("no custom presets is unreadable") << QVariant(recordJson([](auto &r) {
            r.remove("customPresets");
            r["contrast"] = 0.25;
        })) << fresh;
        QTest::newRow("unknown source is unreadable") << QVariant(recordJson([](auto &r) { r["source"] = "sunset"; })) << fresh;
        QTest::newRow("not json") << QVariant(QByteArray("{\"source\":")) << fresh;
        // Same JSON as a readable record, but held as a string. The type of the stored value
        // matters, not only its text.
        QTest::newRow("a string, not data") << QVariant(QString::fromUtf8(recordJson([](auto &r) { r["contrast"] = 0.25; })))
                                            << fresh;
        // Numbers out of range are pulled to the nearest end of 0 to 1, so they do not cost the
        // user the rest of the record.
        QTest::newRow("contrast and texture clamped") << QVariant(recordJson([](auto &r) {
            r["contrast"] = 1.7;
            r["texture"] = -0.2;
        })) << expect([](auto &s) {
            s.contrast = 1;
            s.texture = 0;
        });
        // The fresh points take the place of the empty list. The short accent text passes through
        // as it is, without being checked or normalised on loading.
        QTest::newRow("empty points become Aurora's, the rest stays") << QVariant(recordJson([](auto &r) {
            r["points"] = QJsonArray();
            r["contrast"] = 0.9;
            r["texture"] = 0.4;
            r["sumarAccentHexRGBA"] = "#abc";
        })) << expect([](auto &s) {
            s.contrast = 0.9;
            s.texture = 0.4;
            s.sumarAccentHexRGBA = "#abc";
        });
        // Loading does not cut the list to the limit that addPoint() keeps, so a model can hold
        // more than eight points.
        QTest::newRow("nine points stay nine")
            << QVariant(recordJson([](auto &r) { r["points"] = ninePoints(); })) << expect([](auto &s) {
                   s.points.clear();
                   for (int i = 0; i < 9; ++i)
                       s.points << BrisvaneBackgroundColorPoint{QString::number(i), "112233FF", 0.5, 0.5};
               });
        // Five of the six go: one marked built-in, one with a name of 101 characters, one without
        // points, one repeating an id and one with an empty id. Of the two called "good" the first
        // is kept.
        QTest::newRow("presets the account refuses are dropped") << QVariant(recordJson([](auto &r) {
            QJsonObject noPoints = presetObject("empty", "Empty");
            noPoints["points"] = QJsonArray();
            r["customPresets"] = QJsonArray{presetObject("builtin", "Built", true),
                                            presetObject("good", "Good"),
                                            presetObject("long", QString(101, u'n')),
                                            noPoints,
                                            presetObject("good", "Again"),
                                            presetObject("", "No id")};
        })) << expect([](auto &s) {
            s.customPresets = {{"good", "Good", backgroundStarterPresets().at(1).points, 0.5, 0.5, false}};
        });
    }

    void storedRecords()
    {
        QFETCH(QVariant, stored);
        QFETCH(BrisvaneSkyPreferences, expected);
        auto store = freshStore();
        store->setValue(Model::storageKey, stored);
        Model model(*store);
        QCOMPARE(model.accountPreferences(), expected);
        // Corrections made while loading stay in memory, so the store still holds the original
        // record, even an unreadable one.
        QCOMPARE(store->value(Model::storageKey), stored); // loading never writes

        // The first change writes the whole record as the model holds it.
        model.selectStarfieldMode(model.starfieldMode());
        // Selecting the mode already set is enough to write. In the clamping row the store held
        // 1.7 until now and holds 1 afterwards.
        QCOMPARE(loadBackgroundRecord(*store->data(Model::storageKey)), std::optional(expected));
    }

    void addingPoints()
    {
        auto store = freshStore();
        Model model(*store);
        Announcements all(model);
        QSignalSpy points(&model, &Model::pointsChanged);
        // Both coordinates are clamped to 0 to 1, so the point lands at (1, 0) before its colour
        // is worked out.
        model.addPoint(QPointF(1.4, -0.3));
        QCOMPARE(points.count(), 1);
        const auto added = model.points().last();
        QCOMPARE(added.x, 1.0);
        QCOMPARE(added.y, 0.0);
        // Hue comes from x and brightness from y. Hue 1 is red again, and saturation 0.88 leaves
        // 0.12 × 255 = 30.6 for the other channels, rounded to 31, or 1F.
        QCOMPARE(added.hexRGBA, QStringLiteral("FF1F1FFF")); // hue 1, saturation 0.88, brightness 1
        // A UUID in upper case without braces: 32 digits and four hyphens.
        QCOMPARE(added.id.size(), 36);
        QCOMPARE(added.id, added.id.toUpper());
        model.addPoint(QPointF(0.5, 1));
        // At the bottom edge brightness has fallen to 0.42. The expected colour also goes through
        // hex, so both sides carry the same rounding to eight bits.
        QCOMPARE(model.points().last().color().brightness(),
                 Rgba::fromHexRGBA(Rgba::fromHsb(0.5, 0.88, 0.42, 1).hexRGBA()).brightness());
        while (model.points().size() < 8)
            model.addPoint(QPointF(0.1, 0.1));
        const int before = all.total();
        QSignalSpy storeSpy(store.get(), &UserDefaults::valueChanged);
        // With eight points present the call is refused completely: no new point, no signal and no
        // write.
        model.addPoint(QPointF(0.2, 0.2));
        QCOMPARE(model.points().size(), 8);
        QCOMPARE(all.total(), before);
        QCOMPARE(storeSpy.count(), 0);
        QCOMPARE(Model(*store).points(), model.points());
    }

    void movingAndRecolouringPoints()
    {
        auto store = freshStore();
        Model model(*store);
        QSignalSpy points(&model, &Model::pointsChanged);
        const QString id = model.points().first().id;
        const QString colour = model.points().first().hexRGBA;
        // Each coordinate is set on its own, so one move announces twice. Here x is clamped to 0
        // and y to 1.
        model.movePoint(id, QPointF(-1, 2));
        QCOMPARE(points.count(), 2); // x, then y
        QCOMPARE(model.points().first().x, 0.0);
        QCOMPARE(model.points().first().y, 1.0);
        // Position decides the colour only when a point is added. Moving it later must not
        // recolour it.
        QCOMPARE(model.points().first().hexRGBA, colour);

        // An unknown id is ignored silently by these three, unlike deletePoint(), which announces
        // and writes anyway.
        model.movePoint(QStringLiteral("nobody"), QPointF(0.5, 0.5));
        model.setPointColor(QStringLiteral("nobody"), Qt::red);
        model.setPointLuminosity(QStringLiteral("nobody"), 1);
        QCOMPARE(points.count(), 2);
        // Asking for the luminosity of an unknown id gives the middle value instead of an error.
        QCOMPARE(model.pointLuminosity(QStringLiteral("nobody")), 0.5);

        model.setPointColor(id, QColor(255, 136, 0));
        QCOMPARE(model.points().first().hexRGBA, QStringLiteral("FF8800FF"));
        // Clamped to 1, which FF8800 already has because its largest channel is full. The call is
        // announced all the same, as the count of 5 below includes it.
        model.setPointLuminosity(id, 1.7);
        QCOMPARE(model.pointLuminosity(id), 1.0);
        model.setPointLuminosity(id, 0.5);
        // Half of FF is 127.5, rounded to 80 in hex, and half of 88 is 44. Hue and saturation stay
        // as they were.
        QCOMPARE(model.points().first().hexRGBA, QStringLiteral("804400FF"));
        QCOMPARE(points.count(), 5);
        QCOMPARE(Model(*store).points(), model.points());
    }

    void deletingPoints()
    {
        auto store = freshStore();
        Model model(*store);
        QSignalSpy points(&model, &Model::pointsChanged);
        model.deletePoint(model.points().at(1).id);
        QCOMPARE(model.points().size(), 2);
        QSignalSpy storeSpy(store.get(), &UserDefaults::valueChanged);
        // Takes the record away behind the model's back, so the check below can tell a new write
        // from the one made by the first deletion.
        UserDefaults(store->filePath()).remove(Model::storageKey);
        model.deletePoint(QStringLiteral("nobody"));
        QCOMPARE(model.points().size(), 2);
        QCOMPARE(points.count(), 2); // announced although nothing matched
        QVERIFY(store->contains(Model::storageKey)); // and written

        model.deletePoint(model.points().first().id);
        const int before = points.count();
        // The last point cannot be deleted. This refusal is silent, whereas an id that matches
        // nothing is announced.
        model.deletePoint(model.points().first().id);
        QCOMPARE(model.points().size(), 1);
        QCOMPARE(points.count(), before);
    }

    void deletingARepeatedIdNeverEmptiesTheList()
    {
        auto store = freshStore();
        // Loading keeps both points although they share an id, so a single deletion could match
        // the entire list.
        store->setData(Model::storageKey, recordJson([](auto &r) {
                           r["points"] = QJsonArray{*writeColorPoint({"twin", "FF0000FF", 0.1, 0.1}),
                                                    *writeColorPoint({"twin", "00FF00FF", 0.9, 0.9})};
                       }));
        Model model(*store);
        model.deletePoint(QStringLiteral("twin"));
        QCOMPARE(model.points().size(), 1);
        // When every point matches, the first is the one that survives.
        QCOMPARE(model.points().first().hexRGBA, QStringLiteral("FF0000FF"));
        QCOMPARE(Model(*store).points().size(), 1);
    }

    void savingAndDeletingPresets()
    {
        auto store = freshStore();
        Model model(*store);
        QSignalSpy presets(&model, &Model::customPresetsChanged);
        // The name is trimmed before it is judged, so blanks and line breaks alone count as no
        // name, and nothing is announced or written.
        QVERIFY(!model.saveCurrentPreset(QStringLiteral("  \n ")));
        QCOMPARE(presets.count(), 0);
        QVERIFY(!store->contains(Model::storageKey));

        QVERIFY(model.saveCurrentPreset(QStringLiteral("  Dusk \n")));
        // Names may repeat. What tells the two presets apart is the new id each receives.
        QVERIFY(model.saveCurrentPreset(QStringLiteral("Dusk")));
        QCOMPARE(presets.count(), 2);
        const auto saved = model.customPresets();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.first().name, QStringLiteral("Dusk"));
        QVERIFY(saved.first().id != saved.last().id);
        QCOMPARE(saved.first().points, model.points());
        QVERIFY(!saved.first().isBuiltIn);
        // The three starter presets plus the two just saved.
        QCOMPARE(model.presets().size(), 5);

        // A built-in preset is turned away before the list is touched, so there is no
        // announcement.
        model.deletePreset(backgroundStarterPresets().first());
        QCOMPARE(presets.count(), 2);
        model.deletePreset(saved.first());
        // Both presets are named Dusk, so matching by name would have removed the two of them.
        QCOMPARE(model.customPresets(), QList{saved.last()});
        model.deletePreset(saved.first());
        // Two saves, one real deletion and one that found nothing.
        QCOMPARE(presets.count(), 4); // announced although nothing matched
        QCOMPARE(Model(*store).customPresets(), model.customPresets());
    }

    void savingRefusesPresetsTheAccountWouldRefuse()
    {
        auto store = freshStore();
        Model model(*store);
        // 101 characters is one too many and 100 is just allowed, the same limit that drops a
        // preset on loading.
        QVERIFY(!model.saveCurrentPreset(QString(101, u'n')));
        QVERIFY(model.saveCurrentPreset(QString(100, u'n')));
        // Adds 99 more to the one saved above, which fills the list to its limit of 100.
        for (int i = 1; i < 100; ++i)
            QVERIFY(model.saveCurrentPreset(QStringLiteral("P%1").arg(i)));
        QVERIFY(!model.saveCurrentPreset(QStringLiteral("One more")));
        QCOMPARE(model.customPresets().size(), 100);
        // validate() returns the error if there is one, so an empty result means that the account
        // would accept the full list.
        QVERIFY(!model.accountPreferences().validate());

        // A stored sky the account would refuse cannot become a preset.
        auto odd = freshStore();
        // Nine points load without complaint but exceed what a preset may hold, so saving must
        // check the current sky and not only the name.
        odd->setData(Model::storageKey, recordJson([](auto &r) { r["points"] = ninePoints(); }));
        Model oddModel(*odd);
        QVERIFY(!oddModel.saveCurrentPreset(QStringLiteral("Nine")));
        QVERIFY(oddModel.customPresets().isEmpty());
        oddModel.addPoint(QPointF(0.5, 0.5));
        // A list already over the limit neither grows nor gets trimmed.
        QCOMPARE(oddModel.points().size(), 9);
    }

    void applyingAPreset()
    {
        auto store = freshStore();
        Model model(*store);
        // Changed from its default and joined by a saved preset, so that applyPreset() resetting
        // either of them would be noticed.
        model.selectStarfieldMode(BrisvaneStarfieldMode::off);
        model.saveCurrentPreset(QStringLiteral("Mine"));
        const auto before = model.accountPreferences();
        const auto winter = backgroundStarterPresets().at(1);
        model.applyPreset(winter);
        // The model starts out dynamic. Applying a preset switches it to custom, since the points
        // would not be in use otherwise.
        QCOMPARE(model.source(), BrisvaneBackgroundSource::custom);
        QCOMPARE(model.points(), winter.points);
        QCOMPARE(model.contrast(), 0.64);
        QCOMPARE(model.texture(), 0.12);
        QCOMPARE(model.starfieldMode(), BrisvaneStarfieldMode::off);
        QCOMPARE(model.customPresets(), before.customPresets);
        QCOMPARE(model.winterAccentHexRGBA(), before.winterAccentHexRGBA);

        QSignalSpy source(&model, &Model::sourceChanged);
        auto wild = winter;
        // A preset handed in directly is clamped like any other value, so 3 becomes 1.
        wild.contrast = 3;
        model.applyPreset(wild);
        QCOMPARE(source.count(), 0); // already custom
        QCOMPARE(model.contrast(), 1.0);
    }

    void settersAnnounceOnlyRealChangesButAlwaysWrite()
    {
        auto store = freshStore();
        Model model(*store);
        Announcements all(model);
        QSignalSpy ravens(&model, &Model::showsRavensChanged);
        model.setShowsRavens(true);
        // The value was already true, so nobody is told, but the next line finds the record
        // written.
        QCOMPARE(all.total(), 0);
        QVERIFY(store->contains(Model::storageKey));
        // Removing the record again shows that writing does not depend on it being the first call.
        UserDefaults(store->filePath()).remove(Model::storageKey);
        model.setShowsRavens(true);
        QVERIFY(store->contains(Model::storageKey));
        model.setShowsRavens(false);
        QCOMPARE(ravens.count(), 1);

        QSignalSpy contrast(&model, &Model::contrastChanged);
        // Comparisons with NaN are false, so a plain range check can let it through, and JSON has
        // no way to store it. The model turns it into 1.
        model.setContrast(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(model.contrast(), 1.0);
        model.setContrast(5);
        // NaN moved the contrast from 0.56 to 1. Setting 5 is clamped to 1 as well, which is no
        // change and brings no second signal.
        QCOMPARE(contrast.count(), 1);
        model.setTexture(-1);
        QCOMPARE(model.texture(), 0.0);

        QSignalSpy accent(&model, &Model::sumarAccentHexRGBAChanged);
        model.setSumarAccentColor(QColor(0x45, 0xDE, 0xC2));
        // The colour equals the default 45DEC2FF once opaque alpha is added, so there is nothing
        // to announce.
        QCOMPARE(accent.count(), 0);
        // An invalid QColor is stored as opaque black, so the accent text remains a readable
        // colour.
        model.setSumarAccentColor(QColor());
        QCOMPARE(model.sumarAccentHexRGBA(), QStringLiteral("000000FF"));
        model.setWinterAccentColor(QColor(0, 0, 255, 128));
        // Alpha is kept. The argument picks the accent: false gives the winter one, true the sumar
        // one that was just made black.
        QCOMPARE(model.accentColor(false), QColor(0, 0, 255, 128));
        QCOMPARE(model.accentColor(true), QColor(0, 0, 0));
        QCOMPARE(Model(*store).accountPreferences(), model.accountPreferences());
    }

    void applyingAccountPreferences()
    {
        auto store = freshStore();
        Model model(*store);
        // Exists only in this model, to show that incoming preferences replace the local presets
        // instead of merging with them.
        model.saveCurrentPreset(QStringLiteral("Local only"));
        const auto before = model.accountPreferences();
        Announcements all(model);
        QSignalSpy storeSpy(store.get(), &UserDefaults::valueChanged);

        auto invalid = before;
        // A stored record without points is repaired on loading, but account preferences without
        // points are refused.
        invalid.points.clear();
        QCOMPARE(model.applyAccountPreferences(invalid), std::optional(CalendarSettingsValidationError::invalid));
        QCOMPARE(model.accountPreferences(), before);
        // Validation runs before anything is assigned, so a refusal leaves no half-applied state,
        // no signal and no write.
        QCOMPARE(all.total() + storeSpy.count(), 0);

        // Every field is given a value different from the model's current one. The count of
        // signals below depends on that.
        BrisvaneSkyPreferences incoming;
        incoming.source = BrisvaneBackgroundSource::custom;
        incoming.starfieldMode = BrisvaneStarfieldMode::always;
        incoming.showsShootingStars = false;
        incoming.showsRavens = false;
        incoming.showsWeatherEffects = false;
        incoming.points = backgroundStarterPresets().at(2).points;
        incoming.contrast = 0.1;
        incoming.texture = 0.2;
        // Lower-case hex is taken over unchanged, and the comparisons below would fail if it were
        // normalised.
        incoming.sumarAccentHexRGBA = QStringLiteral("aabbccdd");
        incoming.winterAccentHexRGBA = QStringLiteral("11223344");
        incoming.customPresets = {{QStringLiteral("remote"), QStringLiteral("Remote"), incoming.points, 0.3, 0.4, false}};
        QCOMPARE(model.applyAccountPreferences(incoming), std::nullopt);
        QCOMPARE(model.accountPreferences(), incoming);
        // One signal for each of the eleven fields assigned above. A new field needs a value here
        // and raises this number.
        QCOMPARE(all.total(), 11);
        // All fields are set first and the record is written once, so the store never holds a
        // mixture of old and new preferences.
        QCOMPARE(storeSpy.count(), 1);
        QCOMPARE(Model(*store).accountPreferences(), incoming);

        const auto configuration = model.configuration();
        QCOMPARE(configuration.points, incoming.points);
        QCOMPARE(configuration.winterAccentHexRGBA, incoming.winterAccentHexRGBA);
        QCOMPARE(configuration.starfieldMode, BrisvaneStarfieldMode::always);
    }

    void accountFormCarriesNoStarterPresets()
    {
        auto store = freshStore();
        Model model(*store);
        // Applying a starter preset copies its values into the sky but does not add the preset
        // itself to the custom list.
        model.applyPreset(backgroundStarterPresets().at(2));
        for (const auto &preset : model.accountPreferences().customPresets)
            QVERIFY(!preset.isBuiltIn);
        QVERIFY(model.accountPreferences().customPresets.isEmpty());
        QVERIFY(!model.accountPreferences().validate());
    }
};

// Colours work without a window system, so a QCoreApplication is enough for these tests.
QTEST_GUILESS_MAIN(TestBackgroundModel)
#include "tst_backgroundmodel.moc"
