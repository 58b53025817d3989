#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace brisvane {

// The story catalogue: "catalog.json" in the resource folder "Lore", with every story under
// its key. Read once per process; never written.
class CalendarLoreCatalogue
{
public:
    struct Story
    {
        struct Illustration
        {
            QString id;
            QString path;
            QString label;
            bool operator==(const Illustration &) const = default;
        };

        struct Audio
        {
            QString path;
            qint64 textRevision = 0;
            bool operator==(const Audio &) const = default;
        };

        QString title;
        std::optional<QString> subtitle;
        std::optional<int> moonNumber;
        QString category;
        QString article;
        qint64 textRevision = 0;
        QList<Illustration> images;
        Audio audio;
        QStringList related;

        // The narration was recorded from another revision of the text.
        bool audioNeedsRemaking() const { return textRevision != audio.textRevision; }
        bool operator==(const Story &) const = default;
    };

    static inline const QString unsupportedVersionMessage = QStringLiteral("Unsupported lore catalogue version");

    // Decodes a catalogue whose relative paths are resolved against the folder `rootURL`. Any
    // story that fails to decode fails the whole catalogue.
    static Result<CalendarLoreCatalogue, json::JsonError> fromData(const QByteArray &data, const QUrl &rootURL);
    // "catalog.json" in the folder, decoded; none when it cannot be read or decoded.
    static std::optional<CalendarLoreCatalogue> load(const QString &loreFolder);
    // The application's "Lore" folder: share/brisvane/Lore beside the program's folder.
    static QString applicationLoreFolder();
    // The application's catalogue, loaded on first use and kept (absent or not) for the
    // process's lifetime.
    static const std::optional<CalendarLoreCatalogue> &shared();

    int version() const { return m_version; }
    // Keys are held in their canonical (NFC) form, in sorted order.
    const QMap<QString, Story> &stories() const { return m_stories; }
    const Story *story(const QString &key) const;
    const std::optional<QUrl> &rootURL() const { return m_rootURL; }

    // The file inside the Lore folder that a catalogue path names, or none: absolute paths,
    // ".." pieces, empty paths, NUL and anything whose real location leaves the folder are
    // refused. A missing ".png" falls back to the same name with ".jpg".
    std::optional<QUrl> resourceURL(const QString &path) const;
    // The story's text split at blank lines, trimmed, empty pieces dropped; empty when the
    // text cannot be read as UTF-8.
    QStringList paragraphs(const Story &story) const;

private:
    int m_version = 0;
    QMap<QString, Story> m_stories;
    std::optional<QUrl> m_rootURL;
};

} // namespace brisvane
