// brisvane-lore-art CATALOG LORE-FOLDER: paints every picture the story catalogue names into
// the Lore folder, each from its story key and image id, so every build paints the same bytes.
#include "LoreScenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

struct Job
{
    QString key;
    int index = 0;
    QString id;
    QString path;
};

constexpr QSize pictureSize(960, 540);

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: brisvane-lore-art CATALOG LORE-FOLDER\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QJsonObject stories = QJsonDocument::fromJson(file.readAll()).object().value("stories").toObject();
    const QDir lore(QString::fromLocal8Bit(argv[2]));

    // A picture two stories show (the Friday artworks) is painted once, from the first.
    QList<Job> jobs;
    QSet<QString> paths;
    for (auto it = stories.constBegin(); it != stories.constEnd(); ++it) {
        const QJsonArray images = it.value().toObject().value("images").toArray();
        for (qsizetype i = 0; i < images.size(); ++i) {
            const QJsonObject image = images.at(i).toObject();
            const QString path = image.value("path").toString();
            if (paths.contains(path))
                continue;
            paths.insert(path);
            jobs.append({it.key(), int(i), image.value("id").toString(), path});
        }
    }
    for (const Job &job : jobs)
        QDir().mkpath(QFileInfo(lore.filePath(job.path)).absolutePath());

    // The build runs other work beside this: two painters are enough.
    std::atomic<qsizetype> nextJob{0};
    std::atomic<bool> failed{false};
    const auto paint = [&] {
        for (qsizetype i = nextJob++; i < jobs.size(); i = nextJob++) {
            const Job &job = jobs.at(i);
            const QImage image =
                brisvane::tools::paintLoreScene(brisvane::tools::loreSceneFor(job.key, job.index, job.id), pictureSize);
            if (!image.save(lore.filePath(job.path), "PNG"))
                failed = true;
        }
    };
    std::thread helper(paint);
    paint();
    helper.join();
    if (failed) {
        std::fprintf(stderr, "could not write every picture\n");
        return 1;
    }
    return 0;
}
