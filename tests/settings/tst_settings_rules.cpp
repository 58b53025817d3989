// The settings window's rules: which page a selected tab shows, which segment a stored text
// selects, the calendar dot's colour and the About section's links.

#include "settings/SettingsAbout.h"
#include "settings/SettingsChoices.h"
#include "settings/SettingsTabs.h"

#include <QTest>

using namespace brisvane;

// Needed for the SettingsPage column in pageOfTab_data(); the name is qualified because the macro
// stands at global scope.
Q_DECLARE_METATYPE(brisvane::SettingsPage)

class TstSettingsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A tag is not a position: 2 is skipped, so Weather stands at position 2 but carries tag 3.
    // Code that used the selected tag as an index would be off by one from Weather onwards.
    void tabSegments()
    {
        QStringList titles;
        QList<int> tags;
        for (const auto &segment : settingsTabs::segments()) {
            titles.append(segment.title);
            tags.append(segment.tag);
        }
        QCOMPARE(titles, (QStringList{"Calendar", "Year", "Weather", "Icon", "Account"}));
        QCOMPARE(tags, (QList<int>{0, 1, 3, 4, 5}));
    }

    // Here tab is a tag and segment the position it maps to, so tab 5 gives Account at position 4.
    void pageOfTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<SettingsPage>("page");
        QTest::addColumn<int>("segment");
        QTest::newRow("calendar") << 0 << SettingsPage::calendar << 0;
        QTest::newRow("year") << 1 << SettingsPage::year << 1;
        // A tag that no segment carries still shows a page, the calendar one, but selects no
        // segment, hence -1. The rows for 6 and -1 hold the same rule beyond both ends.
        QTest::newRow("no segment carries 2") << 2 << SettingsPage::calendar << -1;
        QTest::newRow("weather") << 3 << SettingsPage::weather << 2;
        QTest::newRow("icon") << 4 << SettingsPage::icon << 3;
        QTest::newRow("account") << 5 << SettingsPage::account << 4;
        QTest::newRow("past the last") << 6 << SettingsPage::calendar << -1;
        QTest::newRow("negative") << -1 << SettingsPage::calendar << -1;
    }
    void pageOfTab()
    {
        QFETCH(int, tab);
        QFETCH(SettingsPage, page);
        QFETCH(int, segment);
        QCOMPARE(settingsTabs::pageFor(tab), page);
        QCOMPARE(settingsTabs::segmentIndex(tab), segment);
    }

    void choices()
    {
        // Joins each pair as title=value, so one list comparison covers titles, values and their
        // order. In "Gold=golden" the two differ: the title is what the user reads, the value what
        // is stored.
        const auto titlesAndValues = [](const QList<SettingsChoice> &choices) {
            QStringList out;
            for (const SettingsChoice &c : choices)
                out.append(c.title + QLatin1Char('=') + c.value);
            return out;
        };
        QCOMPARE(titlesAndValues(settingsChoices::appearance()), (QStringList{"System=system", "Light=light", "Dark=dark"}));
        QCOMPARE(titlesAndValues(settingsChoices::weekStart()),
                 (QStringList{QStringLiteral("Mánadagr / Monday=monday"), QStringLiteral("Sunnudagr / Sunday=sunday")}));
        QCOMPARE(titlesAndValues(settingsChoices::moonColor()),
                 (QStringList{"Default=default", "Gold=golden", "Silver=silver", "Ethereal=ethereal"}));
    }

    // The index is the position in moonColor(), where golden follows default and so gives 1. Only
    // an exact match of the value counts; anything else gives -1 and does not fall back to the
    // default entry.
    void storedTextSelects_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("golden") << "golden" << 1;
        QTest::newRow("the title is no value") << "Gold" << -1;
        QTest::newRow("case counts") << "Golden" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("unknown") << "crimson" << -1;
    }
    void storedTextSelects()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QCOMPARE(settingsChoices::indexOf(settingsChoices::moonColor(), stored), index);
    }

    void calendarDot()
    {
        // Without a colour from the calendar the dot takes a fixed blue.
        QCOMPARE(settingsChoices::calendarDotColor(std::nullopt), QColor::fromRgbF(0.0f, 0.478f, 1.0f));
        const CalendarColor red{1.0, 0.0, 0.0, 1.0};
        // An exact comparison works here: QColor keeps 16 bits per channel, and a full channel
        // comes to 65535 whether it was given as 1.0 or as 255.
        QCOMPARE(settingsChoices::calendarDotColor(red), QColor(Qt::red));
        // Out-of-range components from a store are held to the colour's range.
        const CalendarColor wild{2.0, -1.0, 0.5, 3.0};
        // Each component is clamped separately: 2.0 becomes 1, -1.0 becomes 0, 0.5 stays, and the
        // alpha of 3.0 becomes 1. Passed on unclamped, that alpha would make QColor::fromRgbF
        // return an invalid colour.
        QCOMPARE(settingsChoices::calendarDotColor(wild), QColor::fromRgbF(1.0f, 0.0f, 0.5f, 1.0f));
    }

    void about()
    {
        QCOMPARE(settingsAbout::privacyPage(), QUrl("https://brisvane.fenwarden.com/privacy"));
        QCOMPARE(settingsAbout::supportPage(), QUrl("https://brisvane.fenwarden.com/support"));
        // The flag picks the dark variant of the brand picture.
        QCOMPARE(settingsAbout::brandPictureName(false), QStringLiteral("calendar-brand"));
        QCOMPARE(settingsAbout::brandPictureName(true), QStringLiteral("calendar-brand-dark"));
        // Only the source's name and the link's scheme are fixed, so the credit's wording and the
        // exact page can change without touching this test.
        QVERIFY(settingsAbout::placeDataCredit().contains(QLatin1String("GeoNames")));
        QCOMPARE(settingsAbout::placeDataSource().scheme(), QStringLiteral("https"));
    }
};

QTEST_MAIN(TstSettingsRules)
#include "tst_settings_rules.moc"
