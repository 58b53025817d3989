/*
 * Keeps the appearance choice in memory, in the preference store and on the running application.
 * Construction only reads the stored text; a later change goes through setSelection, which stores
 * it, applies it and then signals. The static apply does the last step from a text alone, so
 * start-up can use it without changing the selection.
 */
#include "app/shell/CalendarAppearance.h"

#include "app/shell/AppIconRenderer.h"
#include "app/shell/EffectiveAppearance.h"
#include "core/ResourceBundle.h"
#include "preferences/BrisvaneSharedStore.h"

#include <QCoreApplication>

namespace brisvane {

namespace {
const QString kKey = QString(BrisvaneSharedStore::calendarAppearanceKey);
} // namespace

CalendarAppearance &CalendarAppearance::shared()
{
    static auto *instance =
        new CalendarAppearance(BrisvaneSharedStore::defaults(), EffectiveAppearance::shared(), QCoreApplication::instance());
    return *instance;
}

CalendarAppearance::CalendarAppearance(UserDefaults &store, EffectiveAppearance &appearance, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_appearance(&appearance)
{
    // A missing or unknown text becomes system. The member is assigned directly, so the fallback
    // is not written back to the store.
    m_selection =
        calendarAppearance::fromString(store.string(kKey).value_or(QString())).value_or(BrisvaneCalendarAppearance::system);
}

void CalendarAppearance::setSelection(BrisvaneCalendarAppearance selection)
{
    const BrisvaneCalendarAppearance previous = m_selection;
    m_selection = selection;
    if (selection != previous) {
        const QString raw = calendarAppearance::toString(selection);
        // The store is held by a guarded pointer; if it has been destroyed, the choice is still
        // applied.
        if (m_store)
            m_store->setString(kKey, raw);
        apply(raw, *m_appearance);
    }
    Q_EMIT selectionChanged();
}

void CalendarAppearance::setSelectionRaw(const QString &raw)
{
    if (const auto choice = calendarAppearance::fromString(raw))
        setSelection(*choice);
}

void CalendarAppearance::apply(const QString &text) { apply(text, EffectiveAppearance::shared()); }

void CalendarAppearance::apply(const QString &text, EffectiveAppearance &appearance)
{
    const auto choice = calendarAppearance::fromString(text).value_or(BrisvaneCalendarAppearance::system);
    appearance.setApplicationAppearance(calendarAppearance::colorScheme(choice));
    // Follows the colour scheme, since the icon refresh is handed the same appearance object.
    AppIconRenderer::applyPersisted(appearance, ResourceBundle::main());
}

} // namespace brisvane
