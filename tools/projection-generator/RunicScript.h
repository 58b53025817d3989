#pragma once

// The Elder Futhark tables the document carries, and the transliteration that
// writes the runic titles with the same tables.

#include <QList>
#include <QPair>
#include <QString>

namespace projection {

using TextTable = QList<QPair<QString, QString>>; // key order is the written order

struct RunicScript
{
    TextTable characters;
    TextTable digraphs;
    TextTable weekdays; // "monday" ... "sunday"
};

const RunicScript &runicScript();

// Lower-cases the text, writes digraphs before single letters, keeps spaces and
// leaves out anything the tables do not know (digits, punctuation).
QString transliterate(const QString &text);

} // namespace projection
