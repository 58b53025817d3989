/*
 * Collects the addresses of the enabled mail identities in the source registry, aliases included,
 * and passes them through merged(), which keeps the first of two spellings that differ only in
 * case.
 */
#include <libedataserver/libedataserver.h>

#include "platform/calendarstore/eds/EdsIdentities.h"

namespace brisvane::edsidentities {

QStringList read(ESourceRegistry *registry)
{
    QStringList out;
    GList *sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_MAIL_IDENTITY);
    for (GList *at = sources; at; at = at->next) {
        auto *identity = static_cast<ESourceMailIdentity *>(
            e_source_get_extension(static_cast<ESource *>(at->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
        if (gchar *address = e_source_mail_identity_dup_address(identity)) {
            out << QString::fromUtf8(address).trimmed();
            g_free(address);
        }
        // Aliases are a list of addresses as a mail header writes them, names and all.
        if (GHashTable *aliases = e_source_mail_identity_get_aliases_as_hash_table(identity)) {
            GHashTableIter it;
            gpointer address = nullptr;
            g_hash_table_iter_init(&it, aliases);
            // The addresses are the table's keys; the values are not needed, so null is passed for
            // them.
            while (g_hash_table_iter_next(&it, &address, nullptr))
                out << QString::fromUtf8(static_cast<const char *>(address)).trimmed();
            g_hash_table_destroy(aliases);
        }
    }
    // The list comes with a reference to each source, so both are released.
    g_list_free_full(sources, g_object_unref);
    // Trimming can leave an address of blanks empty; such entries go here.
    out.removeAll(QString());
    return merged({}, out);
}

QStringList merged(const QStringList &setting, const QStringList &desktop)
{
    // The setting's entries come first and keep their spelling: [Ab] merged with [aB, c] gives
    // [Ab, c]. Repeats within the setting itself are left alone.
    QStringList out = setting;
    for (const QString &address : desktop)
        if (!out.contains(address, Qt::CaseInsensitive))
            out << address;
    return out;
}

} // namespace brisvane::edsidentities
