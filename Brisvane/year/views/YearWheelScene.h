#pragma once

#include "SceneItem.h"
#include "calendars/BrisvaneModel.h"
#include "year/YearSceneState.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brisvane {

class CalendarLoreOpener;
class CalendarLoreLookup;
class CalendarLoreTopic;
class Scene;

// Keeps a scene item's year scene in step with the window: the model's projection, the
// full-moon hue and reduce motion. A change of any of them, or of the item's size, builds the
// scene again once the event loop turns; a pan or zoom only moves the Sun and re-widths the
// thin lines. A click hands the object's story to the opener.
class YearWheelScene : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(brisvane::SceneItem *wheel READ wheel WRITE setWheel NOTIFY wheelChanged)
    Q_PROPERTY(QString fullMoonHue READ fullMoonHueRaw WRITE setFullMoonHue NOTIFY fullMoonHueChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(int rebuilds READ rebuilds NOTIFY rebuilt)

public:
    explicit YearWheelScene(QObject *parent = nullptr);
    ~YearWheelScene() override;

    BrisvaneModel *model() const { return m_model; }
    void setModel(BrisvaneModel *model);
    SceneItem *wheel() const { return m_wheel; }
    void setWheel(SceneItem *wheel);
    QString fullMoonHueRaw() const { return m_hueRaw; }
    void setFullMoonHue(const QString &raw);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    void setLoreOpener(CalendarLoreOpener *opener);
    // Hovered marks with a story are named by the story's title.
    void setLoreLookup(const CalendarLoreLookup *lookup);
    int rebuilds() const { return m_rebuilds; }

    const YearSceneState &state() const { return m_state; }
    // Builds now whatever is pending; the item shows the result at its next frame.
    void rebuildNow();

    // The story a hit opens: the "sol" article for the Sun, else the event's own.
    static CalendarLoreTopic topic(const YearHit &hit);

Q_SIGNALS:
    void modelChanged();
    void wheelChanged();
    void fullMoonHueChanged();
    void reduceMotionChanged();
    void rebuilt();

private:
    void schedule();
    void cameraMoved();
    void open(const YearHit &hit);

    QPointer<BrisvaneModel> m_model;
    QPointer<SceneItem> m_wheel;
    QString m_hueRaw;
    bool m_reduceMotion = false;
    CalendarLoreOpener *m_opener = nullptr;
    const CalendarLoreLookup *m_lookup = nullptr;
    QList<QMetaObject::Connection> m_modelConnections;
    QList<QMetaObject::Connection> m_wheelConnections;

    YearSceneState m_state;
    std::shared_ptr<Scene> m_scene;
    QSizeF m_builtSize;
    QTimer m_pending;
    int m_rebuilds = 0;
};

} // namespace brisvane
