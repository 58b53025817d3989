#include "account/CalendarSettingsMerge.h"

#include <QStringView>
#include <array>
#include <string_view>
#include <unordered_map>

namespace brisvane {

namespace {

using Json = CalendarAccountJSON;

const QString kId = QStringLiteral("id");

// An element's identity in an id-keyed list: its "id" member, or none.
const Json *elementId(const Json &element) { return element.member(kId); }

bool sameId(const Json *left, const Json *right)
{
    if (!left || !right)
        return !left && !right;
    return *left == *right;
}

const Json *firstWithId(const Json::Array &list, const Json *id)
{
    for (const Json &element : list)
        if (sameId(elementId(element), id))
            return &element;
    return nullptr;
}

const Json *firstWithPresentId(const Json::Array &list, const Json &id)
{
    for (const Json &element : list)
        if (const Json *other = elementId(element); other && *other == id)
            return &element;
    return nullptr;
}

// The first element per id in each of the four lists, so that pairing them stays linear; text
// ids (the usual kind) are hashed once, any other id is looked up by a scan. The lists are
// validated settings of at most a hundred elements, so a plain fast hash serves.
class IdIndex
{
public:
    enum List { Local, Base, Remote, Previous };
    using Partners = std::array<const Json *, 4>;

    IdIndex(const Json::Array &local, const Json::Array &base, const Json::Array &remote, const Json::Array &previous)
        : m_lists{&local, &base, &remote, &previous}
    {
        m_byText.reserve(local.size() + remote.size());
        for (int list = Local; list <= Previous; ++list)
            for (const Json &element : *m_lists[list])
                if (const Json *id = elementId(element); id && id->string()) {
                    const Json *&first = m_byText[QStringView(*id->string())][list];
                    if (!first)
                        first = &element;
                }
    }

    Partners find(const Json *id) const
    {
        if (id && id->string()) {
            const auto found = m_byText.find(QStringView(*id->string()));
            return found == m_byText.end() ? Partners{} : found->second;
        }
        Partners out;
        for (int list = Local; list <= Previous; ++list)
            out[list] = firstWithId(*m_lists[list], id);
        return out;
    }

private:
    std::array<const Json::Array *, 4> m_lists;
    struct TextHash
    {
        size_t operator()(QStringView text) const
        {
            return std::hash<std::u16string_view>()(std::u16string_view(text.utf16(), size_t(text.size())));
        }
    };
    std::unordered_map<QStringView, Partners, TextHash> m_byText;
};

// Finds the members of one object for keys asked in ascending order, in one pass.
class MemberCursor
{
public:
    explicit MemberCursor(const Json::Object &members)
        : m_at(members.cbegin())
        , m_end(members.cend())
    {
    }

    const Json *seek(const QString &key)
    {
        while (m_at != m_end && m_at.key() < key)
            ++m_at;
        return m_at != m_end && m_at.key() == key ? &m_at.value() : nullptr;
    }

private:
    Json::Object::const_iterator m_at, m_end;
};

void mergeMembersInto(Json::Object &into, const Json::Object &incoming)
{
    for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
        const auto existing = into.find(it.key());
        if (existing == into.end())
            into.insert(it.key(), it.value());
        else
            existing.value() = deepMerge(existing.value(), it.value());
    }
}

const Json::Array kNoElements;
const Json::Object kNoMembers;

Json::Array mergeIdKeyedLists(const Json::Array &local, const Json::Array &base, const Json::Array &remote,
                              const Json::Array &previous)
{
    const IdIndex ids(local, base, remote, previous);
    Json::Array result;
    result.reserve(local.size() + remote.size());
    for (const Json &element : local) {
        const auto partners = ids.find(elementId(element));
        const Json *baseMatch = partners[IdIndex::Base];
        const Json *previousMatch = partners[IdIndex::Previous];
        if (const Json *remoteMatch = partners[IdIndex::Remote]) {
            result.append(threeWayMerge(element, baseMatch, remoteMatch, previousMatch));
            continue;
        }
        // Unchanged here and seen on the account last time: someone deleted it there.
        const bool deletedElsewhere = baseMatch && *baseMatch == element && previousMatch;
        if (!deletedElsewhere)
            result.append(element);
    }
    for (const Json &element : remote) {
        const auto partners = ids.find(elementId(element));
        if (partners[IdIndex::Local] || partners[IdIndex::Base])
            continue;
        result.append(element);
    }
    return result;
}

} // namespace

Json deepMerge(const Json &existing, const Json &incoming)
{
    if (const Json::Array *incomingList = incoming.array()) {
        const Json::Array *existingList = existing.array();
        if (!existingList)
            return incoming;
        Json::Array result;
        result.reserve(incomingList->size());
        for (const Json &element : *incomingList) {
            const Json *id = elementId(element);
            const Json *partner = id ? firstWithPresentId(*existingList, *id) : nullptr;
            result.append(partner ? deepMerge(*partner, element) : element);
        }
        return result;
    }
    if (const Json::Object *incomingMembers = incoming.object()) {
        const Json::Object *existingMembers = existing.object();
        if (!existingMembers)
            return incoming;
        Json::Object result = *existingMembers;
        mergeMembersInto(result, *incomingMembers);
        return result;
    }
    return incoming;
}

Json threeWayMerge(const Json &local, const Json *base, const Json *remote, const Json *previous, const QString &field)
{
    if (!remote)
        return local;
    const Json::Object *localMembers = local.object();
    const Json::Object *remoteMembers = remote->object();
    if (localMembers && remoteMembers) {
        const Json::Object &baseMembers = base && base->object() ? *base->object() : kNoMembers;
        const Json::Object &previousMembers = previous && previous->object() ? *previous->object() : kNoMembers;
        Json::Object result = *remoteMembers;
        MemberCursor baseMember(baseMembers), remoteMember(*remoteMembers), previousMember(previousMembers);
        for (auto it = localMembers->cbegin(); it != localMembers->cend(); ++it) {
            const Json *theirs = remoteMember.seek(it.key());
            Json merged = threeWayMerge(it.value(), baseMember.seek(it.key()), theirs, previousMember.seek(it.key()), it.key());
            // The result shares the remote members until one differs.
            if (!theirs || merged != *theirs)
                result.insert(it.key(), std::move(merged));
        }
        return result;
    }
    const bool idKeyed = field == QLatin1String("customEras") || field == QLatin1String("customPresets");
    if (idKeyed && local.array() && remote->array()) {
        const Json::Array &baseList = base && base->array() ? *base->array() : kNoElements;
        const Json::Array &previousList = previous && previous->array() ? *previous->array() : kNoElements;
        return mergeIdKeyedLists(*local.array(), baseList, *remote->array(), previousList);
    }
    if (base && *base == local)
        return *remote;
    return local;
}

} // namespace brisvane
