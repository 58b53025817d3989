#include "platform/calendarstore/SqliteJournal.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <cstring>
#include <optional>

namespace brisvane::sqlitejournal {
namespace {

// The SQLite file format: the database header on the first page, the journal's header and
// the header before each page it holds; the rollback journal's header.
constexpr qsizetype kDatabaseHeader = 100;
constexpr qsizetype kJournalHeader = 32;
constexpr qsizetype kFrameHeader = 24;
constexpr quint32 kJournalVersion = 3007000;
constexpr qsizetype kRollbackHeader = 28;
constexpr char kRollbackMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";

quint32 bigEndian32(const char *p) { return qFromBigEndian<quint32>(p); }

// The journal's running checksum over pairs of 32-bit words, in the byte order its magic
// number names.
struct Checksum
{
    bool bigEndianWords = false;
    quint32 first = 0;
    quint32 second = 0;

    void add(const char *data, qsizetype size)
    {
        for (qsizetype i = 0; i + 8 <= size; i += 8) {
            const quint32 a = bigEndianWords ? qFromBigEndian<quint32>(data + i) : qFromLittleEndian<quint32>(data + i);
            const quint32 b = bigEndianWords ? qFromBigEndian<quint32>(data + i + 4) : qFromLittleEndian<quint32>(data + i + 4);
            first += a + second;
            second += b + first;
        }
    }
    bool matches(const char *stored) const { return bigEndian32(stored) == first && bigEndian32(stored + 4) == second; }
};

qsizetype pageSizeOf(const QByteArray &head)
{
    if (head.size() < kDatabaseHeader || !head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return 0;
    const quint32 size = qFromBigEndian<quint16>(head.constData() + 16);
    return size == 1 ? 65536 : size;
}

// Whether a file of `pages` pages with this first page holds nothing: the schema's b-tree,
// right after the header, is a leaf of table rows (13) without a cell, and no other page is there.
bool holdsNothing(const QByteArray &firstPage, quint32 pages)
{
    return pages == 1 && static_cast<quint8>(firstPage.at(kDatabaseHeader)) == 13 &&
        qFromBigEndian<quint16>(firstPage.constData() + kDatabaseHeader + 3) == 0;
}

// The journal's header when SQLite would read one: without it, SQLite applies nothing.
std::optional<QByteArray> journalHeader(QFile &journal)
{
    const QByteArray header = journal.read(kJournalHeader);
    if (header.size() != kJournalHeader)
        return std::nullopt;
    const quint32 magic = bigEndian32(header.constData());
    const quint32 pageSize = bigEndian32(header.constData() + 8);
    Checksum sum{.bigEndianWords = (magic & 1) != 0};
    sum.add(header.constData(), 24);
    if ((magic & ~1u) != 0x377f0682 || bigEndian32(header.constData() + 4) != kJournalVersion || pageSize < 512 ||
        pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 || !sum.matches(header.constData() + 24))
        return std::nullopt;
    return header;
}

// Calls frame(index, page, sizeAfterCommit, image) for each frame SQLite would read after the
// header, in order: those with the header's salts and a running checksum that holds. The size
// is 0 but for the last frame of a commit; frames after the last commit are not applied.
template <typename Frame>
void forEachFrame(QFile &journal, const QByteArray &header, Frame frame)
{
    const qsizetype pageSize = bigEndian32(header.constData() + 8);
    Checksum sum{.bigEndianWords = (bigEndian32(header.constData()) & 1) != 0};
    sum.add(header.constData(), 24);
    for (qsizetype index = 0;; ++index) {
        const QByteArray bytes = journal.read(kFrameHeader + pageSize);
        if (bytes.size() != kFrameHeader + pageSize)
            return;
        const char *h = bytes.constData();
        const quint32 page = bigEndian32(h);
        if (page == 0 || std::memcmp(h + 8, header.constData() + 16, 8) != 0)
            return;
        sum.add(h, 8);
        sum.add(h + kFrameHeader, pageSize);
        if (!sum.matches(h + 16))
            return;
        frame(index, page, bigEndian32(h + 4), bytes.mid(kFrameHeader));
    }
}

bool sameBytes(const QByteArray &a, const QByteArray &b, qsizetype from, qsizetype to)
{
    return std::memcmp(a.constData() + from, b.constData() + from, static_cast<std::size_t>(to - from)) == 0;
}

// Whether `next` is the first page as a commit made on top of `page` leaves it: the file
// format, page settings, encoding and versions stay; the change counter moves by one at most;
// the schema cookie never goes back, and the schema's page is unchanged while it stays.
bool continues(const QByteArray &page, const QByteArray &next)
{
    const char *p = page.constData();
    const char *n = next.constData();
    const quint32 counter = bigEndian32(p + 24);
    const quint32 cookie = bigEndian32(p + 40);
    if (!sameBytes(page, next, 16, 24) || !sameBytes(page, next, 44, 92) || bigEndian32(n + 24) - counter > 1 ||
        bigEndian32(n + 40) < cookie)
        return false;
    return bigEndian32(n + 40) != cookie || sameBytes(page, next, kDatabaseHeader, page.size());
}

} // namespace

bool continuesMainFile(const QString &mainPath, const QString &journalPath)
{
    QFile mainFile(mainPath);
    QFile journal(journalPath);
    if (!mainFile.open(QIODevice::ReadOnly) || !journal.open(QIODevice::ReadOnly))
        return false;
    const qsizetype pageSize = pageSizeOf(mainFile.peek(kDatabaseHeader));
    if (pageSize == 0)
        return false;
    const QByteArray firstPage = mainFile.read(pageSize);
    if (firstPage.size() != pageSize)
        return false;
    const quint32 mainPages = static_cast<quint32>(mainFile.size() / pageSize);
    // The header's page count holds only when written by a version that kept it.
    const quint32 headerPages = bigEndian32(firstPage.constData() + 28);
    const bool headerCountKept =
        headerPages != 0 && bigEndian32(firstPage.constData() + 92) == bigEndian32(firstPage.constData() + 24);
    const quint32 mainSize = headerCountKept ? headerPages : mainPages;

    // A journal without a header SQLite reads holds nothing it would apply.
    const auto header = journalHeader(journal);
    if (!header)
        return true;
    if (bigEndian32(header->constData() + 8) != static_cast<quint32>(pageSize))
        return false;

    // The frames SQLite would apply: those up to the last that ends a commit.
    QHash<quint32, qsizetype> firstFrameOf;
    qsizetype lastCommit = -1;
    quint32 smallestCommit = 0;
    quint32 finalSize = 0;
    qsizetype firstPageFrame = -1;
    QByteArray firstPageImage;
    qsizetype sameFirstPageFrame = -1;
    forEachFrame(journal, *header, [&](qsizetype index, quint32 page, quint32 size, const QByteArray &image) {
        firstFrameOf.insert(page, firstFrameOf.value(page, index));
        if (page == 1) {
            if (firstPageFrame < 0) {
                firstPageFrame = index;
                firstPageImage = image;
            }
            if (sameFirstPageFrame < 0 && image == firstPage)
                sameFirstPageFrame = index;
        }
        if (size != 0) {
            lastCommit = index;
            smallestCommit = smallestCommit == 0 ? size : std::min(smallestCommit, size);
            finalSize = size;
        }
    });
    if (lastCommit < 0)
        return true;

    // The main file's first page is one the journal wrote (a checkpoint copied it back), or
    // the one the journal's first change of it started from. Without a vacuum, which the
    // store never runs, no commit leaves fewer pages than the file it started from.
    const bool copiedBack = sameFirstPageFrame >= 0 && sameFirstPageFrame <= lastCommit;
    const bool startedFrom =
        firstPageFrame >= 0 && firstPageFrame <= lastCommit && continues(firstPage, firstPageImage) && smallestCommit >= mainSize;
    // A new file whose first commits are all still in the journal: nothing of it can be lost,
    // and the pages after the first must all come from the journal (checked below). Every
    // checkpoint restarts the journal, so one never restarted began on a file without them.
    const bool madeFromNothing = holdsNothing(firstPage, mainPages) && bigEndian32(header->constData() + 12) == 0 &&
        firstPageFrame >= 0 && firstPageFrame <= lastCommit && sameBytes(firstPage, firstPageImage, 16, 24);
    if (!copiedBack && !startedFrom && !madeFromNothing)
        return false;
    // A page past the end of the main file was made while this journal was kept, so it is in it.
    if (finalSize > mainPages && static_cast<qsizetype>(finalSize - mainPages) > lastCommit + 1)
        return false;
    for (quint32 page = mainPages + 1; page <= finalSize; ++page) {
        const qsizetype at = firstFrameOf.value(page, -1);
        if (at < 0 || at > lastCommit)
            return false;
    }
    return true;
}

QSet<quint32> committedPages(const QString &journalPath)
{
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    const auto header = journalHeader(journal);
    if (!header)
        return {};
    QSet<quint32> committed;
    QSet<quint32> pending;
    forEachFrame(journal, *header, [&](qsizetype, quint32 page, quint32 size, const QByteArray &) {
        pending.insert(page);
        if (size != 0) {
            committed.unite(pending);
            pending.clear();
        }
    });
    return committed;
}

bool holdsNothing(const QString &mainPath)
{
    QFile mainFile(mainPath);
    if (!mainFile.open(QIODevice::ReadOnly))
        return false;
    if (mainFile.size() == 0)
        return true;
    const qsizetype pageSize = pageSizeOf(mainFile.peek(kDatabaseHeader));
    return pageSize != 0 && mainFile.size() == pageSize && holdsNothing(mainFile.read(pageSize), 1);
}

bool rollbackLeavesNothing(const QString &mainPath, const QString &journalPath)
{
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    // The header names the file's size in pages before the write, which its rollback restores.
    const QByteArray header = journal.read(kRollbackHeader);
    return header.size() == kRollbackHeader && header.startsWith(QByteArrayView(kRollbackMagic, 8)) &&
        bigEndian32(header.constData() + 16) == 0 && holdsNothing(mainPath);
}

} // namespace brisvane::sqlitejournal
