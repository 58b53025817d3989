/*
 * Drives the sky settings QML through a ViewHarness over a real BrisvaneBackgroundModel. Each test
 * makes its own model, hands it to the view as a property when loading, finds items by object
 * name, sends clicks and keys, and then compares the model or the view with what should have
 * changed. The model has to exist before the view loads. The view is a local of the test, so it is
 * gone before the next test replaces the model.
 */
#include "preferences/BrisvaneBackgroundModel.h"
#include "support/ViewHarness.h"

#include <QSize>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
using brisvane::testing::objectsNamed;
using brisvane::testing::ViewHarness;

class TestSettingsSkyViews : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole class and is deleted with it. Being declared first, it is
    // destroyed last, after the model and the defaults whose file lies in it.
    QTemporaryDir m_dir;
    int m_count = 0;
    // The model is built on *m_defaults, so the defaults are declared before it. Members are
    // destroyed in reverse order, which lets the model go first.
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<BrisvaneBackgroundModel> m_model;

    // Gives every test its own settings file, d1.json, then d2.json and so on, so nothing one test
    // stores reaches the next. The returned reference is valid until the next call.
    BrisvaneBackgroundModel &freshModel()
    {
        // Assigning m_defaults destroys the old object, so the model built on it has to go first.
        m_model.reset();
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("d%1.json").arg(++m_count)));
        m_model = std::make_unique<BrisvaneBackgroundModel>(*m_defaults);
        return *m_model;
    }

    static QVariantMap properties(BrisvaneBackgroundModel &model)
    {
        // The map carries a plain QObject pointer. Ownership stays with m_model.
        return {{QStringLiteral("backgroundModel"), QVariant::fromValue<QObject *>(&model)}};
    }

    static QQuickItem *nth(ViewHarness &view, const QString &name, qsizetype i)
    {
        // value(i) yields null for an index past the end, and qobject_cast passes null on, so a
        // missing item comes back as null. nudge() dereferences its slider, so the item must exist
        // there.
        return qobject_cast<QQuickItem *>(objectsNamed(view.root(), name).value(i));
    }

    // A keyboard step, which moves a slider the way a drag does.
    static void nudge(ViewHarness &view, QQuickItem *slider)
    {
        // Key events go to the item with active focus, so without this the step would land on
        // whatever was focused before.
        slider->forceActiveFocus();
        view.key(Qt::Key_Right);
    }

private slots:
    void theSourceShowsThePointsAndHoldsTheTravellers()
    {
        BrisvaneBackgroundModel &model = freshModel();
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(view.load(QStringLiteral("SkyTab.qml"), properties(model), QSize(620, 900)));
        QCOMPARE(model.source(), BrisvaneBackgroundSource::dynamic);
        QVERIFY(!view.shows(QStringLiteral("skyPointsSection")));
        QVERIFY(view.enabled(QStringLiteral("skyShootingStars")));

        view.click(view.item(QStringLiteral("skySource.1"))); // Custom
        QCOMPARE(model.source(), BrisvaneBackgroundSource::custom);
        QVERIFY(view.shows(QStringLiteral("skyPointsSection")));
        // Under Custom the travellers and the weather effects are checked as disabled, not as
        // hidden, while the points section appears.
        QVERIFY(!view.enabled(QStringLiteral("skyTravelersSection")));
        QVERIFY(!view.enabled(QStringLiteral("skyWeatherEffects")));

        // The starfield choice still works under the Custom source, unlike the sections just
        // checked.
        view.click(view.item(QStringLiteral("skyStarfield.2"))); // Always
        QCOMPARE(model.starfieldMode(), BrisvaneStarfieldMode::always);
        view.click(view.item(QStringLiteral("skySource.0"))); // Dynamic
        QVERIFY(!view.shows(QStringLiteral("skyPointsSection")));
        // The old value is read first and its opposite expected, so the check holds whichever way
        // the ravens start. The click comes after the return to Dynamic.
        const bool ravens = model.showsRavens();
        view.click(view.item(QStringLiteral("skyRavens")));
        QCOMPARE(model.showsRavens(), !ravens);
    }

    void pointsContrastAndTextureEditTheModel()
    {
        BrisvaneBackgroundModel &model = freshModel();
        model.selectSource(BrisvaneBackgroundSource::custom);
        // Cutting the list to one point fixes the starting count, so the positions expected below
        // do not depend on how many points a fresh model has.
        while (model.points().size() > 1)
            model.deletePoint(model.points().constLast().id);
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(view.load(QStringLiteral("SkyTab.qml"), properties(model), QSize(620, 1400)));
        // A lone point cannot go.
        QVERIFY(!view.shows(QStringLiteral("deleteSkyPoint")));

        for (int i = 0; i < 3; ++i)
            view.click(view.item(QStringLiteral("addSkyPoint")));
        QCOMPARE(model.points().size(), 4);
        // The first click adds with one point present, and newSkyPointPosition(1) has x 0.42. The
        // third adds with three present, and count 3 has y 0.355.
        QCOMPARE(model.points().at(1).x, 0.42);
        QCOMPARE(model.points().at(3).y, 0.355);
        // The model's list is compared at once, but the row items are counted only after the view
        // has settled.
        view.settle();
        QCOMPARE(objectsNamed(view.root(), QStringLiteral("skyPointRow")).size(), 4);
        QVERIFY(view.shows(QStringLiteral("deleteSkyPoint")));

        // X moves x alone, Y moves y alone.
        const BrisvaneBackgroundColorPoint before = model.points().at(1);
        nudge(view, nth(view, QStringLiteral("skyPointX"), 1));
        QVERIFY(model.points().at(1).x > before.x);
        QCOMPARE(model.points().at(1).y, before.y);
        nudge(view, nth(view, QStringLiteral("skyPointY"), 1));
        QVERIFY(model.points().at(1).y > before.y);

        // Hands the colour straight to the control's choose(), with no picker involved.
        // invokeMethod() returns false if there is no such method, so a renamed choose() fails
        // here too.
        QVERIFY(QMetaObject::invokeMethod(nth(view, QStringLiteral("skyPointColor"), 2), "choose",
                                          Q_ARG(QVariant, QColor(255, 0, 0))));
        // The alpha comes last: opaque red is FF, 00, 00 and then FF.
        QCOMPARE(model.points().at(2).hexRGBA, QStringLiteral("FF0000FF"));

        // The following points move up when the first is deleted, so the id is what shows that the
        // right one went; the size alone would not.
        const QString gone = model.points().at(0).id;
        view.click(nth(view, QStringLiteral("deleteSkyPoint"), 0));
        QCOMPARE(model.points().size(), 3);
        QVERIFY(model.points().at(0).id != gone);

        const double contrast = model.contrast();
        const double texture = model.texture();
        nudge(view, view.item(QStringLiteral("skyContrast")));
        nudge(view, view.item(QStringLiteral("skyTexture")));
        // A value that already starts at 1.0 may have no room to rise, so that start is accepted
        // as well.
        QVERIFY(model.contrast() > contrast || contrast == 1.0);
        QVERIFY(model.texture() > texture || texture == 1.0);

        QVERIFY(QMetaObject::invokeMethod(view.find(QStringLiteral("skyWinterAccent")), "choose",
                                          Q_ARG(QVariant, QColor(0, 0, 255))));
        QCOMPARE(model.winterAccentHexRGBA(), QStringLiteral("0000FFFF"));
    }

    void presetsApplyDeleteAndAskForAName()
    {
        BrisvaneBackgroundModel &model = freshModel();
        // Saved before the view loads, so it is already in the list: the starter presets fill rows
        // 0 to 2 and this one is row 3.
        QVERIFY(model.saveCurrentPreset(QStringLiteral("Mine")));
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(view.load(QStringLiteral("SkyTab.qml"), properties(model), QSize(620, 1600)));
        QCOMPARE(objectsNamed(view.root(), QStringLiteral("skyPresetRow")).size(), 4);
        // Only the user's preset has a trash button.
        int trash = 0;
        // Buttons hidden in the starter rows are still found by name, so the visible ones are
        // counted rather than the objects. The hidden ones also keep their places, which is why
        // index 3 below is the user's preset.
        for (QObject *o : objectsNamed(view.root(), QStringLiteral("deleteSkyPreset")))
            trash += qobject_cast<QQuickItem *>(o)->isVisible() ? 1 : 0;
        QCOMPARE(trash, 1);

        // Row 1 must be starter preset 1, so the view has to list the starters in the order
        // starterPresets() returns them.
        const BrisvaneBackgroundPreset winter = BrisvaneBackgroundModel::starterPresets().at(1);
        view.click(nth(view, QStringLiteral("applySkyPreset"), 1));
        // The fresh model starts as Dynamic, so applying a preset must switch the source as well
        // as copy the points and contrast.
        QCOMPARE(model.source(), BrisvaneBackgroundSource::custom);
        QCOMPARE(model.points(), winter.points);
        QCOMPARE(model.contrast(), winter.contrast);
        view.settle();
        QVERIFY(view.shows(QStringLiteral("skyPointsSection")));

        view.click(nth(view, QStringLiteral("deleteSkyPreset"), 3));
        QCOMPARE(model.customPresets().size(), 0);

        // Plants a name so that the clearing shows. Without it the property could be empty anyway
        // and the last check would prove nothing.
        view.root()->setProperty("presetName", QStringLiteral("left over"));
        view.click(view.item(QStringLiteral("saveSkyPreset")));
        QCOMPARE(view.root()->property("isNamingPreset").toBool(), true);
        QCOMPARE(view.root()->property("presetName").toString(), QString());
    }

    void theNameAlertSavesOrCancels()
    {
        BrisvaneBackgroundModel &model = freshModel();
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(view.load(QStringLiteral("PresetNameAlert.qml"), properties(model), QSize(500, 400)));
        QObject *dialog = view.find(QStringLiteral("presetNameDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Save background preset"));
        QVERIFY(!dialog->property("visible").toBool());

        // The root's isNamingPreset property opens the dialog, and it turns false again once the
        // name is saved or cancelled.
        view.root()->setProperty("isNamingPreset", true);
        // A popup counts as opened only when its enter transition has ended, so this waits instead
        // of checking once.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(view.item(QStringLiteral("presetNameField"))->property("placeholderText").toString(),
                 QStringLiteral("Preset name"));
        view.click(view.item(QStringLiteral("presetNameField")));
        view.type(QStringLiteral("Dusk"));
        QCOMPARE(view.root()->property("presetName").toString(), QStringLiteral("Dusk"));
        view.click(view.item(QStringLiteral("savePresetName")));
        QTRY_VERIFY(!view.root()->property("isNamingPreset").toBool());
        QCOMPARE(model.customPresets().size(), 1);
        QCOMPARE(model.customPresets().constFirst().name, QStringLiteral("Dusk"));
        // The name must be cleared after a save, or the next round would begin with the old text
        // in the field.
        QCOMPARE(view.root()->property("presetName").toString(), QString());

        // Twice the same name gives two presets; a cancelled name gives none.
        view.root()->setProperty("isNamingPreset", true);
        QTRY_VERIFY(dialog->property("opened").toBool());
        view.click(view.item(QStringLiteral("presetNameField")));
        view.type(QStringLiteral("Dusk"));
        view.click(view.item(QStringLiteral("savePresetName")));
        QTRY_VERIFY(!view.root()->property("isNamingPreset").toBool());
        QCOMPARE(model.customPresets().size(), 2);

        view.root()->setProperty("isNamingPreset", true);
        QTRY_VERIFY(dialog->property("opened").toBool());
        view.click(view.item(QStringLiteral("presetNameField")));
        view.type(QStringLiteral("Gone"));
        view.click(view.item(QStringLiteral("cancelPresetName")));
        QTRY_VERIFY(!view.root()->property("isNamingPreset").toBool());
        // Still the two presets named Dusk: the cancelled name was typed in full, yet it added
        // nothing and was cleared.
        QCOMPARE(model.customPresets().size(), 2);
        QCOMPARE(view.root()->property("presetName").toString(), QString());
    }
};

// Qt Quick items need a GUI application, which the guiless main would not create.
QTEST_MAIN(TestSettingsSkyViews)
#include "tst_settings_sky_views.moc"
