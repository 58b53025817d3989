// The baseline read once per process: every window gets what the calendar model would have
// read itself, centred on its own day.
#include "app/shell/BaselineCache.h"
#include "calendars/BrisvaneModel.h"
#include "core/DayKeys.h"

#include <QTest>

using namespace brisvane;

class BaselineCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsReadingItAgain_data()
    {
        QTest::addColumn<QString>("day");
        QTest::newRow("inside the baseline") << "2025-06-10";
        QTest::newRow("another day") << "2031-02-03";
        // No moon day there: the projection keeps its own centre.
        QTest::newRow("outside the baseline") << "1950-01-01";
    }

    void sameAsReadingItAgain()
    {
        QFETCH(QString, day);
        BaselineCache::prefetch();
        const Instant on = *parseDay(day);
        const auto cached = BaselineCache::centeredOn(on);
        QVERIFY(cached);
        QCOMPARE(*cached, *BrisvaneModel::bundledBaseline(on));
    }
};

QTEST_GUILESS_MAIN(BaselineCacheTest)
#include "tst_baseline_cache.moc"
