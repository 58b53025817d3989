#pragma once

#include "platform/placesearch/PlaceSearch.h"

#include <QThreadPool>
#include <atomic>
#include <memory>

namespace brisvane {

class GazetteerReader;

// Place search over the offline gazetteer file. Lookups run one at a time on a thread of
// its own with a read-only connection opened there, so a keystroke costs the main thread
// only the hand-off; a lookup that a later keystroke has superseded is skipped unread.
class GazetteerPlaceSearch : public PlaceSearch
{
public:
    // The file is opened on the first lookup, and again on the next while it cannot be.
    explicit GazetteerPlaceSearch(QString path);
    ~GazetteerPlaceSearch() override;
    GazetteerPlaceSearch(const GazetteerPlaceSearch &) = delete;
    GazetteerPlaceSearch &operator=(const GazetteerPlaceSearch &) = delete;

    QCoro::Task<Result<Suggestions, PlaceSearchFailure>> complete(QString fragment) override;
    QCoro::Task<Result<PlaceLocation, PlaceSearchFailure>> resolve(QString id) override;
    void cancel() override;

    // Calls made so far; a call's answer counts only while its number is the latest. Shared
    // with the lookup thread and with calls that outlive this object.
    struct Generations
    {
        std::atomic<quint64> completion{0};
        std::atomic<quint64> resolution{0};
    };

private:
    // On the lookup thread.
    GazetteerReader *reader(PlaceSearchError &error);

    QString m_path;
    std::shared_ptr<Generations> m_generations = std::make_shared<Generations>();
    std::unique_ptr<GazetteerReader> m_reader; // touched only on the lookup thread
    QThreadPool m_pool;
};

} // namespace brisvane
