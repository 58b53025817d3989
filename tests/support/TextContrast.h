#pragma once

// How well each text of a window reads against what is drawn behind it, by WCAG 2's
// contrast ratio, measured on the rendered window rather than on the colours the views
// name, so a translucent panel, a chip over a picture or a control left in the desktop's
// colours is seen as the user sees it.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace brisvane::testing {

struct TextContrast
{
    QString path; // object names (or type names) from the window's content down
    QString text; // what it says, cut short
    QColor color; // its colour with the opacity of it and what holds it
    QColor ground; // the median colour behind its glyphs
    double ratio = 1;
};

// The rule, on two renders of the same window: `drawn` with the text and `plate` without
// it. The glyph pixels are the pixels of `area` that differ between the two. For each,
// the text's colour (its alpha times `opacity`) is laid over the plate's pixel and the
// contrast taken against that pixel; the figure is the tenth percentile, the contrast
// that nine glyph pixels in ten reach, so a stray pixel does not decide it but a bar or
// chip under a tenth of the text does. A text that changes no pixel by even half as much as
// its colour would at full strength lies under a surface (a panel, a dialog) and is not
// measured (none); one drawn in its ground's own colour gives 1.
std::optional<TextContrast> glyphContrast(const QImage &drawn, const QImage &plate, const QRect &area, const QColor &color,
                                          double opacity);

// Every text the window shows: Text and Label, TextInput and TextField, TextEdit and
// TextArea, those inside controls and popups too. Empty and disabled texts are left out
// (WCAG does not ask contrast of inactive controls). Renders the window twice, with its
// texts and with every text made transparent, and gives each text's figure by the rule
// above.
QList<TextContrast> measureTexts(QQuickWindow &window);

// WCAG 2's non-text contrast (1.4.11 asks 3:1 of what identifies a control: a field's edge,
// a focus ring): the border of a Rectangle `rectangle` against what lies beside it, by the
// rule above on two renders of the window, as drawn and with the border made transparent.
// None when no pixel of the border shows.
std::optional<TextContrast> borderContrast(QQuickWindow &window, QQuickItem *rectangle);

// The colour most pixels of `area` of an image show, leaving out those of `hole`: a control's
// fill under its title, the ground round it.
QColor prevailingColor(const QImage &image, const QRect &area, const QRect &hole = {});

// The edge drawn round a field, read on a grab of its window (`image`, in device pixels, and
// `field`, the field's rectangle there): on each side, across the edge, the pixel that
// stands out most from the ground beside the field, within two pixels of where the edge lies;
// along the straight part of the side (between corners rounded by `corner` pixels), the
// weakest of those. An edge spread thin over two rows by anti-aliasing shows as what it is.
// The ground is the colour most pixels show in a band 2 to 6 pixels outside the field.
struct DrawnEdge
{
    QString side; // top, bottom, left or right
    QColor edge; // the weakest of the side's edge pixels
    QColor ground;
    double ratio = 1;
};
QList<DrawnEdge> drawnEdges(const QImage &image, const QRect &field, int corner);

// The sides of `fields` (each a frame: a Rectangle, with its radius) whose edge as drawn in the
// window falls short of 3:1 by the rule above, one line each. A field out of sight in
// `scroller` (a ScrollView) is scrolled to first, by whole pixels as a wheel does.
QStringList edgeShortfalls(QQuickWindow &window, const QList<QQuickItem *> &fields, QQuickItem *scroller);

// WCAG's least contrast for the parts of a control that identify it (level AA).
inline constexpr double kMinimumNonTextContrast = 3.0;

} // namespace brisvane::testing
