#pragma once

// QtTest's checks of the item-model contract (QAbstractItemModelTester) on the list models a
// test changes: a signal out of order, a bad index or a row count that disagrees with the
// signals fails the running test function.

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QObject>

namespace brisvane::testing {

// Checks `model` for as long as it lives.
inline QAbstractItemModelTester *testModel(QAbstractItemModel *model)
{
    return new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

// Checks every item model that `owner` shows as a property; returns how many.
inline int testModelsOf(QObject *owner)
{
    int attached = 0;
    const QMetaObject *meta = owner->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!(property.metaType().flags() & QMetaType::PointerToQObject))
            continue;
        if (auto *model = qobject_cast<QAbstractItemModel *>(qvariant_cast<QObject *>(property.read(owner)))) {
            testModel(model);
            ++attached;
        }
    }
    return attached;
}

} // namespace brisvane::testing
