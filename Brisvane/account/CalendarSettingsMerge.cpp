/*
 * Combines JSON settings values in two ways. deepMerge lays one value over another, recursing
 * through objects and through list elements paired by id. threeWayMerge walks objects key by key
 * and passes each key down as field, which decides whether a list goes to mergeIdKeyedLists or is
 * treated as a single value. mergeIdKeyedLists calls back into threeWayMerge for elements that
 * both sides hold. The inputs are only read; the merged value is returned as a new one.
 */
#include "account/CalendarSettingsMerge.h"

#include <QHash>

namespace brisvane {

namespace {

using Json = CalendarAccountJSON;

const QString kId = QStringLiteral("id");

// An element's identity in an id-keyed list: its "id" member, or none.
const Json *elementId(const Json &element) { return element.member(kId); }

// Two missing ids count as the same, so in a three-way merge an element without an id pairs with
// the first one that also has none.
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

// Unlike firstWithId, this never pairs elements without an id; deepMerge takes those as they come.
const Json *firstWithPresentId(const Json::Array &list, const Json &id)
{
    for (const Json &element : list)
        if (const Json *other = elementId(element); other && *other == id)
            return &element;
    return nullptr;
}

// First element per id, so that matching a list against another stays linear; text ids (the
// usual kind) are hashed, any other id is looked up by a scan.
class IdIndex
{
public:
    explicit IdIndex(const Json::Array &list)
        : m_list(list)
    {
        m_byText.reserve(list.size());
        // With duplicate text ids the first position is kept, which matches what the scan in
        // firstWithId returns.
        for (qsizetype i = 0; i < list.size(); ++i)
            if (const Json *id = elementId(list.at(i)); id && id->string() && !m_byText.contains(*id->string()))
                m_byText.insert(*id->string(), i);
    }

    const Json *find(const Json *id) const
    {
        if (id && id->string()) {
            const auto found = m_byText.constFind(*id->string());
            return found == m_byText.cend() ? nullptr : &m_list.at(found.value());
        }
        return firstWithId(m_list, id);
    }

private:
    // Held by reference, and find returns pointers into it, so the list must outlive the index and
    // stay unchanged.
    const Json::Array &m_list;
    QHash<QString, qsizetype> m_byText;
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

// The result has the device's elements in their order, then those new on the account. With ids
// only, local [A], base [A, B] and remote [A, B, C] give [A, C]: B was removed here, so it is not
// brought back, while C is unknown here and is added. An element that the account lacks but that
// was edited here is kept.
Json::Array mergeIdKeyedLists(const Json::Array &local, const Json::Array &base, const Json::Array &remote,
                              const Json::Array &previous)
{
    const IdIndex localIds(local), baseIds(base), remoteIds(remote), previousIds(previous);
    Json::Array result;
    result.reserve(local.size() + remote.size());
    for (const Json &element : local) {
        const Json *id = elementId(element);
        const Json *baseMatch = baseIds.find(id);
        const Json *previousMatch = previousIds.find(id);
        if (const Json *remoteMatch = remoteIds.find(id)) {
            result.append(threeWayMerge(element, baseMatch, remoteMatch, previousMatch));
            continue;
        }
        // Unchanged here and seen on the account last time: someone deleted it there.
        const bool deletedElsewhere = baseMatch && *baseMatch == element && previousMatch;
        if (!deletedElsewhere)
            result.append(element);
    }
    for (const Json &element : remote) {
        const Json *id = elementId(element);
        if (localIds.find(id) || baseIds.find(id))
            continue;
        result.append(element);
    }
    return result;
}

} // namespace

// With existing [{id 1, a 5}, {id 3}] and incoming [{id 1, b 6}, {id 2}] the result is [{id 1, a
// 5, b 6}, {id 2}]: the paired element keeps its extra key, and the one without a partner goes.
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
    // A value the account does not have stays as the device holds it, even if base had it.
    if (!remote)
        return local;
    const Json::Object *localMembers = local.object();
    const Json::Object *remoteMembers = remote->object();
    if (localMembers && remoteMembers) {
        const Json::Object &baseMembers = base && base->object() ? *base->object() : kNoMembers;
        const Json::Object &previousMembers = previous && previous->object() ? *previous->object() : kNoMembers;
        // Starting from the account's members keeps those the device does not know; the loop then
        // replaces every key the device has.
        Json::Object result = *remoteMembers;
        for (auto it = localMembers->cbegin(); it != localMembers->cend(); ++it) {
            const auto member = [&it](const Json::Object &members) -> const Json * {
                const auto found = members.constFind(it.key());
                return found == members.cend() ? nullptr : &found.value();
            };
            result.insert(
                it.key(),
                threeWayMerge(it.value(), member(baseMembers), member(*remoteMembers), member(previousMembers), it.key()));
        }
        return result;
    }
    const bool idKeyed = field == QLatin1String("customEras") || field == QLatin1String("customPresets");
    if (idKeyed && local.array() && remote->array()) {
        const Json::Array &baseList = base && base->array() ? *base->array() : kNoElements;
        const Json::Array &previousList = previous && previous->array() ? *previous->array() : kNoElements;
        return mergeIdKeyedLists(*local.array(), baseList, *remote->array(), previousList);
    }
    // Without a base there is no proof that the device's value is unchanged, so local wins, as it
    // does when both sides changed.
    if (base && *base == local)
        return *remote;
    return local;
}

} // namespace brisvane
