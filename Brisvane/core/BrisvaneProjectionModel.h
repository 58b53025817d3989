#pragma once

#include "core/BrisvaneProjection.h"
#include "core/BrisvaneProjectionDelivery.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>
#include <stop_token>

namespace brisvane {

// Keeps the projection the calendar shows and makes sure it covers the selected day: the
// baseline, or the baseline with the selected day's downloaded year laid over it.
class BrisvaneProjectionModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

public:
    static const QString &unavailableMessage();

    BrisvaneProjectionModel(std::optional<BrisvaneProjection> projection, BrisvaneProjectionDelivery *delivery,
                            QObject *parent = nullptr);

    const std::optional<BrisvaneProjection> &projection() const { return m_projection; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    BrisvaneProjectionDelivery *delivery() const { return m_delivery; }

    // Returns once the day is covered, the download is applied, or the request failed or
    // was superseded by a newer one.
    QCoro::Task<> ensure(Instant on, std::stop_token stop = {});

Q_SIGNALS:
    void projectionChanged();
    void isLoadingChanged();
    void errorChanged();

private:
    void setLoading(bool loading);
    void setError(std::optional<QString> error);

    std::optional<BrisvaneProjection> m_projection;
    std::optional<BrisvaneProjection> m_baseline;
    QPointer<BrisvaneProjectionDelivery> m_delivery;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QString m_selectedKey;
};

} // namespace brisvane
