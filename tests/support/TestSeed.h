#pragma once

#include <QDebug>
#include <QtGlobal>

namespace brisvane::testing {

// The seed of a test's random generator: BRISVANE_TEST_SEED when set (to replay a failure),
// else the test's own default. Printed either way, so any failing run can be replayed.
inline quint32 testSeed(quint32 defaultSeed)
{
    bool ok = false;
    const quint32 chosen = qEnvironmentVariable("BRISVANE_TEST_SEED").toUInt(&ok);
    const quint32 seed = ok ? chosen : defaultSeed;
    qInfo("random seed %u (replay with BRISVANE_TEST_SEED=%u)", seed, seed);
    return seed;
}

} // namespace brisvane::testing
