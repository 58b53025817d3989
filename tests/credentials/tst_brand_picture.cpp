/*
 * Checks two functions for PNG brand pictures: one works out from the header how many bytes the
 * image data should inflate to, the other decodes a picture only if its data keeps to that count.
 * The count is compared with sums done by hand and then with what the decoder needs. Decoding is
 * run beside Qt's plain reader on the same bytes, which shows which refusals come from the budget
 * and which Qt makes anyway.
 */
#include "PngFixture.h"
#include "credentials/QuorlenBrandPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

namespace brandPicture = brisvane::brandPicture;
namespace png = brisvane::testing::png;

namespace {

// A null image means that Qt refused the bytes. The data is set before open() because QBuffer
// ignores setData() while it is open.
QImage readWithQtAlone(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read();
}

} // namespace

class BrandPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declaredDataBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("expected"); // -1: none
        // No image bytes are needed, since the count comes from the header alone.
        const auto header = [](png::Header h) { return png::zeroFilled(h, 0); };
        // Each row is a filter byte and 64 × 4 bytes, so 32 × 257 = 8224.
        QTest::newRow("64 × 32 RGBA") << header({}) << qint64(32 * (1 + 256));
        QTest::newRow("43 × 43 RGBA") << header({.width = 43, .height = 43}) << qint64(43 * (1 + 172));
        QTest::newRow("3 × 2 RGB at 16 bits")
            << header({.width = 3, .height = 2, .depth = 16, .colourType = 2}) << qint64(2 * 19);
        // 10 bits round up to 2 bytes, and the filter byte makes 3 a row.
        QTest::newRow("10 × 3 palette at 1 bit: rows end on a whole byte")
            << header({.width = 10, .height = 3, .depth = 1, .colourType = 3}) << qint64(3 * 3);
        // Interlaced: seven passes, each row with its filter byte, empty passes without rows.
        QTest::newRow("1 × 1 RGBA interlaced: the first pass only")
            << header({.width = 1, .height = 1, .interlace = 1}) << qint64(5);
        // The terms are the seven passes in order. The fourth has 2 rows of 2 pixels, 2 × (1 + 2)
        // = 6, and the last 4 rows of 8, 4 × (1 + 8) = 36. The sum is 79, against 72 without
        // interlacing.
        QTest::newRow("8 × 8 grey interlaced")
            << header({.width = 8, .height = 8, .colourType = 0, .interlace = 1}) << qint64(2 + 2 + 3 + 6 + 10 + 20 + 36);
        // Rounding to whole bytes happens in each pass: the last has 2 rows of 5 pixels, 10 bits
        // each, so 2 × (1 + 2) = 6.
        QTest::newRow("5 × 5 grey at 2 bits interlaced")
            << header({.width = 5, .height = 5, .depth = 2, .colourType = 0, .interlace = 1})
            << qint64(2 + 2 + 2 + 4 + 2 + 6 + 6);
        // PNG does not allow this depth with this colour type, nor the pair in the next row, so
        // there is no count to give.
        QTest::newRow("palette at 16 bits") << header({.depth = 16, .colourType = 3}) << qint64(-1);
        QTest::newRow("RGB at 4 bits") << header({.depth = 4, .colourType = 2}) << qint64(-1);
        QTest::newRow("unknown interlace method") << header({.interlace = 2}) << qint64(-1);
        QTest::newRow("no pixels across") << header({.width = 0}) << qint64(-1);
        QTest::newRow("2049 px high") << header({.height = 2049}) << qint64(-1);
        // The signature, chunk length and type take 16 bytes and the header fields 13, so 28 bytes
        // stop just before the interlace byte.
        QTest::newRow("header cut short") << header({}).first(28) << qint64(-1);
    }

    void declaredDataBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, expected);
        QCOMPARE(brandPicture::declaredDataBytes(bytes).value_or(-1), expected);
    }

    // The count above is what libpng reads: one byte less is too little for it.
    void declaredCountIsWhatTheDecoderReads_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QSize>("size");
        const auto row = [](const char *name, png::Header h) {
            QTest::newRow(name) << png::zeroFilled(h, 0) << QSize(int(h.width), int(h.height));
        };
        row("64 × 32 RGBA", {});
        row("3 × 2 RGB at 16 bits", {.width = 3, .height = 2, .depth = 16, .colourType = 2});
        row("1 × 1 RGBA interlaced", {.width = 1, .height = 1, .interlace = 1});
        row("8 × 8 grey interlaced", {.width = 8, .height = 8, .colourType = 0, .interlace = 1});
        row("5 × 5 grey at 2 bits interlaced", {.width = 5, .height = 5, .depth = 2, .colourType = 0, .interlace = 1});
        row("13 × 7 grey and alpha at 16 bits interlaced",
            {.width = 13, .height = 7, .depth = 16, .colourType = 4, .interlace = 1});
    }

    void declaredCountIsWhatTheDecoderReads()
    {
        QFETCH(QByteArray, header);
        QFETCH(QSize, size);
        const qint64 declared = brandPicture::declaredDataBytes(header).value_or(-1);
        QVERIFY(declared > 0);
        const auto withData = [&](qint64 count) {
            // 33 bytes hold the signature and the whole IHDR chunk with its CRC, 8 + 4 + 4 + 13 +
            // 4; new image data follows in place of the empty one.
            return header.first(33) + png::chunk("IDAT", png::deflatedZeros(count)) + png::chunk("IEND", {});
        };
        QCOMPARE(brandPicture::decode(withData(declared)).size(), size);
        // Qt is asked directly, so the refusal shows the decoder running short of data and not the
        // budget check.
        QVERIFY(readWithQtAlone(withData(declared - 1)).isNull());
    }

    // The inflated-bytes budget: a picture whose data inflates past what its header declares
    // is refused, though Qt's reader alone decodes it.
    void decodeWithinTheBudget_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<bool>("qtAloneDecodes");
        const png::Header interlaced{.width = 8, .height = 8, .colourType = 0, .interlace = 1};
        QTest::newRow("rows as declared") << png::zeroFilled({}, png::rgbaRows(64, 32)) << true << true;
        QTest::newRow("one byte past the rows") << png::zeroFilled({}, png::rgbaRows(64, 32) + 1) << false << true;
        QTest::newRow("8 MiB past the rows") << png::inflatingFarPastItsHeader() << false << true;
        // 79 is the full count for this header, and 36 is the size of its last pass once more.
        QTest::newRow("interlaced, a pass more than declared") << png::zeroFilled(interlaced, 79 + 36) << false << true;
        // Chopping six bytes removes the 4-byte Adler-32 checksum and the last two bytes of
        // deflate data. It happens before the chunk is built, so the chunk's length and CRC still
        // fit.
        QByteArray unended = png::file({}, png::deflatedZeros(png::rgbaRows(64, 32)).chopped(6));
        QTest::newRow("image data that never ends") << unended << false << false;
        // The image data chunk says it runs 1 MB past the end of the file.
        QByteArray overlong = png::inflatingFarPastItsHeader();
        // A chunk's length stands in the four bytes before its type.
        const qsizetype idat = overlong.indexOf("IDAT") - 4;
        // The CRC covers type and data but not the length, so it stays right and only the length
        // is false.
        overlong.replace(idat, 4, png::bigEndian(quint32(overlong.size() + 1'000'000)));
        QTest::newRow("image data chunk longer than the file") << overlong << false << false;
    }

    void decodeWithinTheBudget()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        QFETCH(bool, qtAloneDecodes);
        QCOMPARE(!brandPicture::decode(bytes).isNull(), decoded);
        QCOMPARE(!readWithQtAlone(bytes).isNull(), qtAloneDecodes);
    }
};

// QImage and QImageReader work without a QGuiApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(BrandPictureTest)
#include "tst_brand_picture.moc"
