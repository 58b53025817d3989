#pragma once

#include "calendars/BrisvaneModel.h"

#include <QPointer>

namespace brisvane {

// A view object's calendar model, handed over from QML: takes the new one and drops every
// connection the old one had to `owner`. False when it is the one held.
inline bool rebindCalendarModel(QPointer<BrisvaneModel> &held, BrisvaneModel *model, QObject *owner)
{
    if (model == held)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, owner, nullptr);
    held = model;
    return true;
}

} // namespace brisvane
