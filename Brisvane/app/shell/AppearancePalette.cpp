/*
 * Builds a complete palette from the calendar theme for a light or dark scheme and pushes it to
 * the application, its Qt Quick windows and their popups. ApplicationPalette drives this: a change
 * of appearance repaints every existing top-level window, and an event filter colours each window
 * as it is shown. Both paths go through appearancePalette and setWindowPalette, so a role added to
 * one of these has to be added to the other to reach the windows.
 */
#include "app/shell/AppearancePalette.h"

#include "app/shell/EffectiveAppearance.h"
#include "core/ColorContrast.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <utility>

namespace brisvane {

namespace {

QColor grey(int value) { return QColor(value, value, value); }

// Walks two overlapping trees, QObject children and visual child items, since an item's visual
// parent need not be its QObject parent. The seen set visits an object reachable both ways once,
// so no popup is listed twice and the recursion ends.
void collectPopups(QObject *at, QSet<QObject *> &seen, QList<QObject *> &popups)
{
    if (!at || seen.contains(at))
        return;
    seen.insert(at);
    // Tested by class name, which needs no private Qt Quick Controls header.
    if (at->inherits("QQuickPopup"))
        popups.append(at);
    for (QObject *child : at->children())
        collectPopups(child, seen, popups);
    if (auto *item = qobject_cast<QQuickItem *>(at))
        for (QQuickItem *child : item->childItems())
            collectPopups(child, seen, popups);
}

// Popups are object children of the item they are declared in, not child items.
QList<QObject *> popupsOf(QQuickWindow &window)
{
    QSet<QObject *> seen;
    QList<QObject *> popups;
    collectPopups(&window, seen, popups);
    return popups;
}

} // namespace

QPalette appearancePalette(BrisvaneColorScheme scheme)
{
    const bool dark = scheme == BrisvaneColorScheme::dark;
    const QColor window = calendarTheme::background(scheme);
    const QColor base = calendarTheme::cellBackground(scheme);
    // The theme's label colour is translucent; the palette's roles are opaque.
    const QColor label = colorContrast::over(calendarTheme::primary(scheme), window);
    // Flattened onto the window colour, because a translucent button role would look different on
    // each ground.
    const QColor button = colorContrast::over(calendarTheme::controlBackground(scheme), window);
    // Darker than the accent, so white text on a highlighted button or row still reads.
    const QColor highlight = calendarTheme::accent(scheme).darker(125);

    QPalette p;
    // Writes the active, inactive and disabled groups together, so any colour meant for disabled
    // controls alone must be set after these calls or it is overwritten.
    const auto all = [&p](QPalette::ColorRole role, const QColor &color) { p.setColor(QPalette::All, role, color); };
    all(QPalette::Window, window);
    all(QPalette::WindowText, label);
    all(QPalette::Base, base);
    // Alternate rows lie among base rows, so this is blended over the base and not over the
    // window.
    all(QPalette::AlternateBase, colorContrast::over(calendarTheme::controlBackground(scheme), base));
    all(QPalette::Text, label);
    all(QPalette::PlaceholderText, dark ? grey(150) : grey(110));
    all(QPalette::Button, button);
    all(QPalette::ButtonText, label);
    all(QPalette::BrightText, Qt::white);
    all(QPalette::Highlight, highlight);
    all(QPalette::HighlightedText, Qt::white);
    all(QPalette::ToolTipBase, dark ? grey(58) : grey(255));
    all(QPalette::ToolTipText, label);
    // Links lie on the base: lighter than the accent on dark, darker on light.
    const QColor link = dark ? calendarTheme::accent(scheme).lighter(130) : highlight;
    all(QPalette::Link, link);
    // On light the steps add up: the link is already the highlight, so an accent of HSV value 240
    // becomes 192 after darker(125) and 160 after darker(120).
    all(QPalette::LinkVisited, dark ? link.darker(115) : link.darker(120));
    // The bevels and outlines the style shades controls with.
    all(QPalette::Light, dark ? grey(80) : grey(255));
    all(QPalette::Midlight, dark ? grey(64) : grey(227));
    all(QPalette::Mid, dark ? grey(48) : grey(184));
    all(QPalette::Dark, dark ? grey(24) : grey(160));
    all(QPalette::Shadow, Qt::black);

    // Disabled controls fade towards their ground.
    const QColor faded = colorContrast::over(label, window, 0.45);
    // Replaces only the disabled entries written above; the active and inactive text colours stay
    // as they are.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, faded);
    p.setColor(QPalette::Disabled, QPalette::Highlight, dark ? grey(80) : grey(190));
    return p;
}

void setWindowPalette(QQuickWindow &window, const QPalette &palette)
{
    // The texts must match the property names of the QML colour group exactly: setProperty with an
    // unknown name merely adds a dynamic property, and the control keeps its old colour without
    // any error.
    static const std::pair<const char *, QPalette::ColorRole> roles[] = {
        {"window", QPalette::Window},
        {"windowText", QPalette::WindowText},
        {"base", QPalette::Base},
        {"alternateBase", QPalette::AlternateBase},
        {"text", QPalette::Text},
        {"placeholderText", QPalette::PlaceholderText},
        {"button", QPalette::Button},
        {"buttonText", QPalette::ButtonText},
        {"brightText", QPalette::BrightText},
        {"highlight", QPalette::Highlight},
        {"highlightedText", QPalette::HighlightedText},
        {"toolTipBase", QPalette::ToolTipBase},
        {"toolTipText", QPalette::ToolTipText},
        {"link", QPalette::Link},
        {"linkVisited", QPalette::LinkVisited},
        {"light", QPalette::Light},
        {"midlight", QPalette::Midlight},
        {"mid", QPalette::Mid},
        {"dark", QPalette::Dark},
        {"shadow", QPalette::Shadow},
    };
    static const std::pair<const char *, QPalette::ColorGroup> groups[] = {
        {"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"disabled", QPalette::Disabled}};
    // A QML palette and its colour groups, reached through their properties.
    const auto assign = [&palette](QObject *holder) {
        // Read by name through the meta-object system; a holder without a palette object gives
        // null and is skipped.
        auto *quickPalette = holder->property("palette").value<QObject *>();
        if (!quickPalette)
            return;
        // Twenty roles in three groups make sixty writes for each window or popup.
        for (const auto &[groupName, group] : groups)
            if (auto *colorGroup = quickPalette->property(groupName).value<QObject *>())
                for (const auto &[roleName, role] : roles)
                    colorGroup->setProperty(roleName, palette.color(group, role));
    };
    assign(&window);
    // A popup takes its palette from its parent when it is made and keeps it: those made
    // with the window are set too.
    for (QObject *popup : popupsOf(window))
        assign(popup);
}

ApplicationPalette::ApplicationPalette(EffectiveAppearance &appearance, QObject *parent)
    : QObject(parent)
    , m_appearance(&appearance)
{
    // Keeps a plain pointer to the appearance, which must therefore outlive this object.
    // Connecting before the first apply() means a change raised during the set-up is not missed.
    connect(m_appearance, &EffectiveAppearance::changed, this, &ApplicationPalette::apply);
    m_appearance->takeOverPalette();
    // Installed on the application object, the filter sees the events of every object in the GUI
    // thread, including windows created later.
    QCoreApplication::instance()->installEventFilter(this);
    apply();
}

bool ApplicationPalette::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the window handles its own show event, so the colours are in place by
    // then. Popups that exist at this point are coloured too, and a window shown again is brought
    // up to date.
    if (event->type() == QEvent::Show)
        if (auto *window = qobject_cast<QQuickWindow *>(watched))
            setWindowPalette(*window, appearancePalette(m_appearance->effective()));
    // The event is only observed; returning true would stop the window from receiving it.
    return false;
}

void ApplicationPalette::apply()
{
    const QPalette palette = appearancePalette(m_appearance->effective());
    QGuiApplication::setPalette(palette);
    // Includes hidden windows. The palette is computed once above, so every window gets the same
    // colours in one pass.
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            setWindowPalette(*quick, palette);
}

} // namespace brisvane
