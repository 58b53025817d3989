#pragma once

#include <QString>
#include <optional>

namespace brisvane {

// Asks the widget program to read its data again, for the widgets of one kind.
class WidgetReloader
{
public:
    virtual ~WidgetReloader();
    virtual void reloadTimelines(const QString &kind) = 0;
};

// Leaves each request as a file the widget program watches: <folder>/<kind>.reload, holding
// the time of the request (ISO 8601, UTC). The kind must be a plain file name; any other is
// ignored.
class FileWidgetReloader final : public WidgetReloader
{
public:
    // The requests folder: the shared cache's Brisvane/widgets by default.
    explicit FileWidgetReloader(QString folder = defaultFolder());

    static QString defaultFolder();
    // The file of a kind's requests; none for a kind that is not a plain file name.
    std::optional<QString> requestFile(const QString &kind) const;

    void reloadTimelines(const QString &kind) override;

private:
    QString m_folder;
};

} // namespace brisvane
