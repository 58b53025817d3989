#pragma once

#include "platform/desktop/DesktopSettingsReader.h"

#include <QJSEngine>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The desktop settings reader as the views name it, `DesktopSettings.reduceMotion`: every
// window of the process reads the one shared reader.
struct ForeignDesktopSettings
{
    Q_GADGET
    QML_FOREIGN(brisvane::DesktopSettingsReader)
    QML_NAMED_ELEMENT(DesktopSettings)
    QML_SINGLETON

public:
    static brisvane::DesktopSettingsReader *create(QQmlEngine *, QJSEngine *)
    {
        brisvane::DesktopSettingsReader *reader = &brisvane::DesktopSettingsReader::shared();
        // The application owns it; the engines only read it.
        QJSEngine::setObjectOwnership(reader, QJSEngine::CppOwnership);
        return reader;
    }
};
