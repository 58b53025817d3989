#pragma once

#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreClock.h"
#include "stories/CalendarLoreHeroGalleryState.h"

#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// The hero gallery of one story: its picture layers as rows (at most two, the current one and
// the one it replaced; a row keeps its delegate while it lives, so an outgoing picture's motion
// goes on), the dots, and the timed changes. Reads the pictures once, when it is complete.
class LoreHeroGalleryModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString storyKey READ storyKey WRITE setStoryKey NOTIFY settingsChanged)
    // The story's cycle key where it is not the story key.
    Q_PROPERTY(QString cycleKey READ cycleKey WRITE setCycleKey NOTIFY settingsChanged)
    Q_PROPERTY(QString preferredImageId READ preferredImageId WRITE setPreferredImageId NOTIFY settingsChanged)
    Q_PROPERTY(bool sceneActive READ sceneActive WRITE setSceneActive NOTIFY conditionsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY conditionsChanged)
    Q_PROPERTY(brisvane::CalendarLoreClock *clock READ clock WRITE setClock NOTIFY settingsChanged)
    // Another Lore folder than the application's (tests).
    Q_PROPERTY(QString loreFolder MEMBER m_loreFolder NOTIFY settingsChanged)
    Q_PROPERTY(QStringList imageIds READ imageIds NOTIFY settingsChanged)
    Q_PROPERTY(QString currentImageId READ currentImageId NOTIFY selectionChanged)
    Q_PROPERTY(bool canMove READ canMove NOTIFY selectionChanged)
    // Where a newly shown picture's fade starts: 0 after a change, 1 when it shows at once.
    Q_PROPERTY(double incomingOpacity READ incomingOpacity NOTIFY selectionChanged)
    Q_PROPERTY(double dwell READ dwell CONSTANT)
    Q_PROPERTY(double crossfadeDuration READ crossfadeDuration CONSTANT)

public:
    enum Role { ImageIdRole = Qt::UserRole + 1, SourceRole, LabelRole, CurrentRole, GenerationRole };

    explicit LoreHeroGalleryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString storyKey() const { return m_storyKey; }
    void setStoryKey(const QString &key);
    QString cycleKey() const { return m_cycleKey; }
    void setCycleKey(const QString &key);
    QString preferredImageId() const { return m_preferred; }
    void setPreferredImageId(const QString &id);
    bool sceneActive() const { return m_sceneActive; }
    void setSceneActive(bool active);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    CalendarLoreClock *clock() const { return m_clock; }
    void setClock(CalendarLoreClock *clock);

    QStringList imageIds() const;
    QString currentImageId() const;
    bool canMove() const { return m_state && m_state->canMove(m_sceneActive, m_reduceMotion); }
    double incomingOpacity() const { return m_state ? m_state->incomingOpacity() : 1; }
    double dwell() const { return CalendarLoreHeroGalleryState::dwell; }
    double crossfadeDuration() const { return CalendarLoreHeroGalleryState::crossfadeDuration; }

    Q_INVOKABLE void choose(const QString &id);
    Q_INVOKABLE void adjust(int step);
    Q_INVOKABLE QString dotLabel(int index) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void settingsChanged();
    void conditionsChanged();
    void selectionChanged();
    // The current layer fades in from 0 now, over crossfadeDuration (at once with reduced motion).
    void crossfade();

private:
    struct Layer
    {
        QString id;
        int generation = 0;
    };

    CalendarLoreClock &activeClock() const;
    void syncLayers();
    void scheduleCrossfade();
    void restartRotation();

    QString m_storyKey;
    QString m_cycleKey;
    QString m_preferred;
    bool m_sceneActive = true;
    bool m_reduceMotion = false;
    CalendarLoreClock *m_clock = nullptr;
    QString m_loreFolder;
    std::optional<CalendarLoreCatalogue> m_ownCatalogue;

    QList<CalendarLoreCatalogue::Story::Illustration> m_images;
    QHash<QString, QUrl> m_files;
    std::optional<CalendarLoreHeroGalleryState> m_state;
    QList<Layer> m_layers;
    bool m_canRotate = false;
    CalendarLoreClock::Wait m_fadeWait;
    CalendarLoreClock::Wait m_rotationWait;
};

} // namespace brisvane
