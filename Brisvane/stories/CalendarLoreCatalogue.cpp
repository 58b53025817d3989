/*
 * Decodes the catalogue's JSON into stories held by key and resolves their relative paths to files
 * inside the catalogue's folder. Loading reads the file and hands its bytes to the decoder, which
 * gives a complete catalogue or an error, never a part. The shared catalogue goes through this
 * once and keeps the outcome. Afterwards a story is looked up by key, and its paths must pass
 * through resourceURL before a file is opened, as is done for the article text.
 */
#include "stories/CalendarLoreCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace brisvane {

namespace {

using json::JsonError;
using json::ObjectReader;
using Story = CalendarLoreCatalogue::Story;

Result<Story::Illustration, JsonError> readIllustration(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    Story::Illustration image{.id = r.string(QLatin1StringView("id")),
                              .path = r.string(QLatin1StringView("path")),
                              .label = r.string(QLatin1StringView("label"))};
    // Tested once after the last field: the reader remembers a failure, so the single check covers
    // every read above.
    if (!r.ok())
        return Result<Story::Illustration, JsonError>::failure(r.error());
    return image;
}

Result<Story::Audio, JsonError> readAudio(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    Story::Audio audio{.path = r.string(QLatin1StringView("path")), .textRevision = r.integer(QLatin1StringView("textRevision"))};
    if (!r.ok())
        return Result<Story::Audio, JsonError>::failure(r.error());
    return audio;
}

Result<Story, JsonError> readStory(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    Story story;
    story.title = r.string(QLatin1StringView("title"));
    story.subtitle = r.optionalString(QLatin1StringView("subtitle"));
    if (const auto number = r.optionalInteger(QLatin1StringView("moonNumber")))
        story.moonNumber = int(*number);
    story.category = r.string(QLatin1StringView("category"));
    story.article = r.string(QLatin1StringView("article"));
    story.textRevision = r.integer(QLatin1StringView("textRevision"));
    story.images = r.list<Story::Illustration>(QLatin1StringView("images"), readIllustration);
    story.audio = r.nested<Story::Audio>(QLatin1StringView("audio"), readAudio);
    story.related = r.stringList(QLatin1StringView("related"));
    if (!r.ok())
        return Result<Story, JsonError>::failure(r.error());
    return story;
}

// A found file's real location when it lies in the folder (or is the folder itself).
std::optional<QUrl> insideFolder(const QString &path, const QString &realFolder)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // The canonical path has links resolved, so a link in the folder that leads elsewhere is
    // judged by its target.
    const QString real = info.canonicalFilePath();
    // The slash is part of the prefix because a bare comparison would let a sibling through: with
    // the folder /a/Lore, the file /a/Lore2/x.png starts with /a/Lore but not with /a/Lore/.
    if (real.isEmpty() || (real != realFolder && !real.startsWith(realFolder + QLatin1Char('/'))))
        return std::nullopt;
    return QUrl::fromLocalFile(real);
}

} // namespace

Result<CalendarLoreCatalogue, JsonError> CalendarLoreCatalogue::fromData(const QByteArray &data, const QUrl &rootURL)
{
    using Out = Result<CalendarLoreCatalogue, JsonError>;
    const auto document = json::parse(data);
    if (!document.ok())
        return Out::failure(document.error());
    ObjectReader r(document.value());
    const qint64 version = r.integer(QLatin1StringView("version"));
    const QJsonValue stories = r.object(QLatin1StringView("stories"));
    if (!r.ok())
        return Out::failure(r.error());

    CalendarLoreCatalogue catalogue;
    const QJsonObject members = stories.toObject();
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        // The path handed down names the story, such as "stories.weekday-friday", so that an error
        // can be placed.
        auto story = readStory(it.value(), QStringLiteral("stories.") + it.key());
        if (!story.ok())
            return Out::failure(story.error());
        // Keys that differ only in how their accents are written name one story.
        const QString key = it.key().normalized(QString::NormalizationForm_C);
        // The first such key met keeps its story and later ones are dropped. A dropped story has
        // still been decoded, so a fault in it fails the catalogue all the same.
        if (!catalogue.m_stories.contains(key))
            catalogue.m_stories.insert(key, std::move(story).value());
    }
    // Checked after the stories, so a catalogue with both a malformed story and another version
    // reports the story's error.
    if (version != 1)
        return Out::failure(JsonError{unsupportedVersionMessage});
    catalogue.m_version = int(version);
    catalogue.m_rootURL = rootURL;
    return catalogue;
}

std::optional<CalendarLoreCatalogue> CalendarLoreCatalogue::load(const QString &loreFolder)
{
    QFile file(QDir(loreFolder).filePath(QStringLiteral("catalog.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto catalogue = fromData(file.readAll(), QUrl::fromLocalFile(loreFolder));
    if (!catalogue.ok())
        return std::nullopt;
    return std::move(catalogue).value();
}

QString CalendarLoreCatalogue::applicationLoreFolder()
{
    // The program's folder is known only once the application object exists. A first call of
    // shared() before that finds no folder and keeps the absence for the whole process.
    if (!QCoreApplication::instance())
        return {};
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/brisvane/Lore"));
}

const std::optional<CalendarLoreCatalogue> &CalendarLoreCatalogue::shared()
{
    static const std::optional<CalendarLoreCatalogue> catalogue = []() -> std::optional<CalendarLoreCatalogue> {
        const QString folder = applicationLoreFolder();
        if (folder.isEmpty())
            return std::nullopt;
        return load(folder);
    }();
    return catalogue;
}

const CalendarLoreCatalogue::Story *CalendarLoreCatalogue::story(const QString &key) const
{
    // Normalized in the same way as on insertion, so either spelling of an accented key finds its
    // story. The pointer returned leads into this catalogue's map and must not outlive it.
    const auto it = m_stories.constFind(key.normalized(QString::NormalizationForm_C));
    return it == m_stories.constEnd() ? nullptr : &it.value();
}

std::optional<QUrl> CalendarLoreCatalogue::resourceURL(const QString &path) const
{
    if (!m_rootURL || path.isEmpty() || path.contains(QChar(0)) || path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // Dropping empty pieces folds doubled slashes, so a//b.png becomes a/b.png. Only a whole piece
    // of two dots is refused; a name such as a..b.png passes.
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.contains(QStringLiteral("..")))
        return std::nullopt;
    const QString root = m_rootURL->toLocalFile();
    // The root is resolved too, since the files are compared by real location; a folder reached
    // through a link would otherwise match none of them. A missing folder resolves to an empty
    // path.
    const QString realRoot = root.isEmpty() ? QString() : QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return std::nullopt;

    const QString candidate = root + QLatin1Char('/') + pieces.join(QLatin1Char('/'));
    // An existing file settles the matter: if it really lies outside the folder the answer is
    // none, and no .jpg is tried.
    if (QFileInfo::exists(candidate))
        return insideFolder(candidate, realRoot);
    const QFileInfo info(candidate);
    if (info.suffix().toLower() != QLatin1StringView("png"))
        return std::nullopt;
    // Only the letters of the suffix are cut and the dot stays, so moon.PNG becomes moon.jpg.
    const QString jpg = candidate.left(candidate.size() - info.suffix().size()) + QStringLiteral("jpg");
    return insideFolder(jpg, realRoot);
}

QStringList CalendarLoreCatalogue::paragraphs(const Story &story) const
{
    const auto url = resourceURL(story.article);
    if (!url)
        return {};
    QFile file(url->toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder returns a lazy result, and storing it in a QString is what runs the decoding.
    // The error check below depends on that having happened.
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return {};
    QStringList out;
    // Extra line breaks do no harm: three in a row leave one at the start of the next piece, which
    // trimming removes, and four leave an empty piece, which is dropped.
    for (const QString &piece : text.split(QStringLiteral("\n\n"))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}

} // namespace brisvane
