/*
 * Builds catalogue JSON for the story tests: one function makes a valid story, the other wraps
 * stories by key under a version.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace brisvane::testing {

// One valid story object; tests change or drop members to make the faults they check.
inline QJsonObject loreStoryJson(const QString &title = QStringLiteral("Story"))
{
    // Both text revisions are 3, so the audio counts as current. The optional subtitle and
    // moonNumber are left out.
    return QJsonObject{
        {QStringLiteral("title"), title},
        {QStringLiteral("category"), QStringLiteral("Moon")},
        {QStringLiteral("article"), QStringLiteral("stories/a.md")},
        {QStringLiteral("textRevision"), 3},
        {QStringLiteral("images"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a-1")},
                                {QStringLiteral("path"), QStringLiteral("pictures/a-1.png")},
                                {QStringLiteral("label"), QStringLiteral("First")}}}},
        {QStringLiteral("audio"),
         QJsonObject{{QStringLiteral("path"), QStringLiteral("narration/a.wav")}, {QStringLiteral("textRevision"), 3}}},
        {QStringLiteral("related"), QJsonArray{QStringLiteral("event-full-moon")}}};
}

// An empty object for the stories still gives a catalogue that decodes; a version other than 1
// makes one that is refused.
inline QByteArray loreCatalogueJson(const QJsonObject &stories, int version = 1)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), version}, {QStringLiteral("stories"), stories}})
        .toJson(QJsonDocument::Compact);
}

} // namespace brisvane::testing
