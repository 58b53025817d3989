#pragma once

#include "core/Instant.h"
#include "core/Result.h"
#include "core/StrictJson.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace brisvane {

struct BrisvaneFeastPresentation;
struct ProjectionIndex;
class ResourceBundle;

// The span the service was asked to cover.
struct BrisvaneWindow
{
    qint64 daysBack = 0;
    qint64 daysAhead = 0;
    bool operator==(const BrisvaneWindow &) const = default;
};

struct BrisvaneRune
{
    QString symbol;
    QString name;
    QString pronunciation;
    QString meaning;
    QString description;
    bool operator==(const BrisvaneRune &other) const;
};

// One calendar event of the projection.
struct BrisvaneEvent
{
    QString id;
    QString title;
    QString start; // day key
    std::optional<QString> end;
    QString type;
    QString description;
    std::optional<BrisvaneRune> rune;
    QStringList tags;
    std::optional<double> moonSize;
    std::optional<QString> runicTitle;
    std::optional<QString> displayTitle;

    bool operator==(const BrisvaneEvent &other) const;

    std::optional<BrisvaneFeastPresentation> feastPresentation() const;
    QString presentationTitle() const;
    std::optional<QString> presentationSubtitle() const;
    bool isFullMoon() const;
    bool isNewMoon() const;
};

// The moon's state on one day.
struct BrisvaneMoonDay
{
    QString date; // day key
    double phaseFraction = 0;
    double illumination = 0;

    bool operator==(const BrisvaneMoonDay &other) const;
    bool isValid() const;
    QString phaseEmoji() const;
};

struct BrisvaneRunicScript
{
    QMap<QString, QString> characters;
    QMap<QString, QString> digraphs;
    QMap<QString, QString> weekdays;
    bool operator==(const BrisvaneRunicScript &other) const;
};

// The calendar document behind the lunar frame. Immutable once built; copies share a lazily
// built index so repeated lunation lookups on the same document stay cheap.
class BrisvaneProjection
{
public:
    BrisvaneProjection(QString schema, QString generatedAt, QString centerDate, QString source, BrisvaneWindow window,
                       QList<BrisvaneEvent> events, QList<BrisvaneMoonDay> moonDays,
                       std::optional<BrisvaneRunicScript> runicScript);

    static const QString &schemaName();

    const QString &schema() const { return m_schema; }
    const QString &generatedAt() const { return m_generatedAt; }
    const QString &centerDate() const { return m_centerDate; }
    const QString &source() const { return m_source; }
    const BrisvaneWindow &window() const { return m_window; }
    const QList<BrisvaneEvent> &events() const { return m_events; }
    const QList<BrisvaneMoonDay> &moonDays() const { return m_moonDays; }
    const std::optional<BrisvaneRunicScript> &runicScript() const { return m_runicScript; }

    bool hasExpectedSchema() const;

    // Merges a newer projection over this one (newer events and moon days win).
    BrisvaneProjection including(const BrisvaneProjection &newer) const;
    // Moves the centre day to the instant's UTC day when the document has a moon day for it.
    BrisvaneProjection recentered(Instant on) const;
    // Whether the whole lunation around the instant can be shown from this document.
    bool containsCompleteCycle(Instant on) const;
    // The accepted baseline document of a resource bundle, centred on the instant.
    static std::optional<BrisvaneProjection> bundled(const ResourceBundle &bundle, Instant centeredOn = currentInstant());
    static std::optional<BrisvaneProjection> bundled();

    bool operator==(const BrisvaneProjection &other) const;

    // Lookup tables derived from the document, built once on first use.
    const ProjectionIndex &index() const;

private:
    QString m_schema;
    QString m_generatedAt;
    QString m_centerDate;
    QString m_source;
    BrisvaneWindow m_window;
    QList<BrisvaneEvent> m_events;
    QList<BrisvaneMoonDay> m_moonDays;
    std::optional<BrisvaneRunicScript> m_runicScript;
    struct IndexHolder;
    std::shared_ptr<IndexHolder> m_index;
};

// JSON form, keys as the document defines them; optional values are left out when absent.
Result<BrisvaneProjection, json::JsonError> readProjection(const QJsonValue &value, const QString &path = QString());
Result<BrisvaneProjection, json::JsonError> decodeProjection(const QByteArray &bytes);
Result<BrisvaneEvent, json::JsonError> readEvent(const QJsonValue &value, const QString &path = QString());
Result<BrisvaneMoonDay, json::JsonError> readMoonDay(const QJsonValue &value, const QString &path = QString());
Result<BrisvaneRune, json::JsonError> readRune(const QJsonValue &value, const QString &path = QString());
Result<BrisvaneWindow, json::JsonError> readWindow(const QJsonValue &value, const QString &path = QString());
Result<BrisvaneRunicScript, json::JsonError> readRunicScript(const QJsonValue &value, const QString &path = QString());

QJsonObject toJson(const BrisvaneProjection &projection);
QJsonObject toJson(const BrisvaneEvent &event);
QJsonObject toJson(const BrisvaneMoonDay &moonDay);
QJsonObject toJson(const BrisvaneRune &rune);
QJsonObject toJson(const BrisvaneWindow &window);
QJsonObject toJson(const BrisvaneRunicScript &script);
QByteArray encodeProjection(const BrisvaneProjection &projection);

} // namespace brisvane
