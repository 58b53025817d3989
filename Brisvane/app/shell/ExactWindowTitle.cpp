#include "app/shell/ExactWindowTitle.h"

#include <QGuiApplication>

namespace brisvane {

ExactWindowTitle::ExactWindowTitle()
    : m_displayName(QGuiApplication::applicationDisplayName())
{
    // Every title ends with the empty text, so none is given a suffix.
    QGuiApplication::setApplicationDisplayName(QString());
}

ExactWindowTitle::~ExactWindowTitle() { QGuiApplication::setApplicationDisplayName(m_displayName); }

} // namespace brisvane
