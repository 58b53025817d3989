/*
 * Keeps the chosen appearance in memory, in the store and on the application in step. A changed
 * choice is written as raw text, and that same text is parsed again when applied, so stored and
 * newly chosen values take one path.
 */
#include "app/shell/MacCalendarAppearance.h"

#include "app/shell/MacDockIconRenderer.h"
#include "app/shell/MacEffectiveAppearance.h"
#include "core/ResourceBundle.h"
#include "preferences/BrisvaneSharedStore.h"

#include <QCoreApplication>

namespace brisvane {

namespace {
const QString kKey = QString(BrisvaneSharedStore::calendarAppearanceKey);
} // namespace

MacCalendarAppearance &MacCalendarAppearance::shared()
{
    // Becomes a child of the application object, so the first call belongs after that object
    // exists.
    static auto *instance = new MacCalendarAppearance(BrisvaneSharedStore::defaults(), MacEffectiveAppearance::shared(),
                                                      QCoreApplication::instance());
    return *instance;
}

MacCalendarAppearance::MacCalendarAppearance(UserDefaults &store, MacEffectiveAppearance &appearance, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_appearance(&appearance)
{
    // Set directly and not through the setter, so loading neither writes the store nor signals.
    m_selection = calendarAppearance::fromRawValue(store.string(kKey).value_or(QString()))
                      .value_or(BrisvaneCalendarAppearance::system);
}

void MacCalendarAppearance::setSelection(BrisvaneCalendarAppearance selection)
{
    const BrisvaneCalendarAppearance previous = m_selection;
    m_selection = selection;
    if (selection != previous) {
        const QString raw = calendarAppearance::rawValue(selection);
        // The guarded pointer turns null once the store is destroyed; the choice still applies.
        if (m_store)
            m_store->setString(kKey, raw);
        apply(raw, *m_appearance);
    }
    Q_EMIT selectionChanged();
}

void MacCalendarAppearance::apply(const QString &rawValue)
{
    apply(rawValue, MacEffectiveAppearance::shared());
}

void MacCalendarAppearance::apply(const QString &rawValue, MacEffectiveAppearance &appearance)
{
    const auto choice = calendarAppearance::fromRawValue(rawValue).value_or(BrisvaneCalendarAppearance::system);
    appearance.setApplicationAppearance(calendarAppearance::colorScheme(choice));
    // Comes after the appearance is set, because the icon is picked from the effective appearance.
    MacDockIconRenderer::applyPersisted(appearance, ResourceBundle::main());
}

} // namespace brisvane
