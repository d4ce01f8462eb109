/*
 * Serves the items of one kind as a list that is queried on first need and then kept in items_.
 * Add, Remove, Sort and a change of IncludeRecurrences drop that list, so the next Count or Item
 * runs the query again. Find keeps its own results in found_ with the position next_, which
 * FindNext moves on; the two lists do not affect each other. An entry may be little more than an
 * oid until prepare reads its appointment in and materialize makes the COM object that the caller
 * receives.
 */
#include "poom/item_collection.h"

#include <algorithm>
#include <cstdio>

#include "poom/appointment.h"
#include "poom/bstr_text.h"
#include "poom/contact.h"
#include "poom/date_text.h"
#include "poom/item_store.h"
#include "poom/task.h"
#include "winbase.h"

namespace poom {

namespace {

DateTextParser localeParser() {
    return [](std::u16string_view text) { return parseDateTimeText(text); };
}

// The property of a sort text: "[Start]" or plain "Start".
std::u16string sortName(std::u16string text) {
    // Spaces are trimmed outside the brackets only: " [Start] " gives "Start".
    while (!text.empty() && text.front() == u' ')
        text.erase(text.begin());
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    if (text.size() >= 2 && text.front() == u'[' && text.back() == u']')
        text = text.substr(1, text.size() - 2);
    return text;
}

} // namespace

ItemCollection::ItemCollection(IPOutlookApp* app, ItemKind kind) {
    if (app) {
        app->AddRef();
        app_ = ComPtr<IPOutlookApp>(app);
    }
    query_.kind = kind;
}

// Builds the object from data already read where there is some, and loads it by oid otherwise. The
// result can be null: FindNext then goes on to the next entry, while Item returns E_FAIL.
IUnknown* ItemCollection::materialize(const FoundItem& found) {
    switch (query_.kind) {
    case ItemKind::Appointment:
        if (found.appointment)
            return static_cast<IAppointment*>(
                Appointment::fromSearch(app_.get(), *found.appointment, found.original, found.changed));
        return found.original ? Appointment::loadOccurrence(app_.get(), found.oid, *found.original)
                              : Appointment::load(app_.get(), found.oid);
    case ItemKind::Task:
        if (found.task)
            return static_cast<ITask*>(Task::fromSearch(app_.get(), *found.task));
        return Task::load(app_.get(), found.oid);
    case ItemKind::Contact:
        return Contact::load(app_.get(), found.oid);
    }
    return nullptr;
}

bool ItemCollection::ensureItems() {
    if (items_)
        return true;
    std::vector<FoundItem> all;
    std::string error;
    // A failed query leaves items_ unset, so the next call tries again.
    if (!runQuery(query_, localeParser(), all, error)) {
        std::fprintf(stderr, "object store: %s\n", error.c_str());
        return false;
    }
    items_ = std::move(all);
    return true;
}

STDMETHODIMP ItemCollection::Add(IUnknown** item) {
    if (!item)
        return E_POINTER;
    switch (query_.kind) {
    case ItemKind::Appointment:
        *item = static_cast<IAppointment*>(new Appointment(app_.get()));
        break;
    case ItemKind::Task:
        *item = static_cast<ITask*>(new Task(app_.get()));
        break;
    case ItemKind::Contact:
        *item = static_cast<IContact*>(new Contact(app_.get()));
        break;
    }
    items_.reset();
    return S_OK;
}

STDMETHODIMP ItemCollection::get_Count(int* count) {
    if (!count)
        return E_POINTER;
    if (!ensureItems())
        return E_FAIL;
    *count = static_cast<int>(items_->size());
    return S_OK;
}

STDMETHODIMP ItemCollection::Find(BSTR restriction, IUnknown** item) {
    if (!item)
        return E_POINTER;
    *item = nullptr;
    std::string error;
    // Find searches within a restricted collection: both restrictions must hold.
    std::u16string text = fromBstr(restriction);
    // The parentheses keep an OR inside its own part: with A OR B restricted and C searched, the
    // text is (A OR B) AND (C).
    if (!restrictionText_.empty())
        text = u"(" + restrictionText_ + u") AND (" + text + u")";
    auto parsed = Restriction::parse(text, error);
    if (!parsed)
        return E_INVALIDARG;
    ItemQuery query = query_;
    query.restriction = std::move(parsed);
    std::vector<FoundItem> found;
    if (!runQuery(query, localeParser(), found, error))
        return E_INVALIDARG;
    // Replaced only after the query has succeeded, so a failed Find leaves the earlier search for
    // FindNext to go on with.
    found_ = std::move(found);
    next_ = 0;
    return FindNext(item);
}

// Items a search did not read whole (one not bounded in time, or the collection itself) are read
// when they are reached: the first alone (a caller that stops there reads no more), then those
// that follow in batches, so that a caller that stops early never reads a whole calendar.
void ItemCollection::prepare(std::vector<FoundItem>& list, std::size_t index) {
    if (query_.kind != ItemKind::Appointment || index >= list.size() || list[index].appointment)
        return;
    constexpr std::size_t batch = 64;
    // With 100 entries read in order, index 0 reads one, index 1 reads 64 (1 to 64) and index 65
    // the last 35; the indexes between find their appointment already there and return above.
    std::span<FoundItem> rest(list.data() + index, index == 0 ? 1 : std::min(batch, list.size() - index));
    std::string error;
    // Not fatal: materialize loads an entry without data by its oid.
    if (!readFound(rest, error))
        std::fprintf(stderr, "object store: %s\n", error.c_str());
}

STDMETHODIMP ItemCollection::FindNext(IUnknown** item) {
    if (!item)
        return E_POINTER;
    *item = nullptr;
    while (next_ < found_.size()) {
        // prepare has to run before materialize, and next_ moves on even when the result is null,
        // so an entry that cannot be loaded is skipped and not tried again.
        prepare(found_, next_);
        *item = materialize(found_[next_++]);
        if (*item)
            return S_OK;
    }
    return E_FAIL;
}

STDMETHODIMP ItemCollection::Item(int index, IUnknown** item) {
    if (!item)
        return E_POINTER;
    *item = nullptr;
    if (!ensureItems())
        return E_FAIL;
    // Indexes start at 1, so 0 is refused and the list is read at index - 1.
    if (index < 1 || index > static_cast<int>(items_->size()))
        return E_INVALIDARG;
    prepare(*items_, static_cast<std::size_t>(index - 1));
    *item = materialize((*items_)[static_cast<std::size_t>(index - 1)]);
    return *item ? S_OK : E_FAIL;
}

STDMETHODIMP ItemCollection::Remove(int index) {
    if (!ensureItems())
        return E_FAIL;
    if (index < 1 || index > static_cast<int>(items_->size()))
        return E_INVALIDARG;
    const FoundItem& found = (*items_)[static_cast<std::size_t>(index - 1)];
    FoundItem target = found;
    bool ok = items::write([&](auto& connection, auto& changes) {
        return items::remove(connection, query_.kind, target.oid, changes);
    });
    items_.reset();
    return ok ? S_OK : E_FAIL;
}

STDMETHODIMP ItemCollection::Restrict(BSTR restriction, IPOutlookItemCollection** items) {
    if (!items)
        return E_POINTER;
    *items = nullptr;
    std::string error;
    auto parsed = Restriction::parse(fromBstr(restriction), error);
    if (!parsed)
        return E_INVALIDARG;
    auto* restricted = new ItemCollection(app_.get(), query_.kind);
    restricted->query_ = query_;
    restricted->query_.restriction = std::move(parsed);
    // Kept as text because Find on the new collection joins it with its own restriction and parses
    // both together.
    restricted->restrictionText_ = fromBstr(restriction);
    // Runs the query at once, so that a restriction that parses but cannot be run is refused here
    // and not at the first Count.
    if (!restricted->ensureItems()) {
        restricted->Release();
        return E_INVALIDARG;
    }
    *items = restricted;
    return S_OK;
}

STDMETHODIMP ItemCollection::Sort(BSTR property, VARIANT_BOOL descending) {
    std::u16string name = sortName(fromBstr(property));
    // Checked before anything changes, so a refused property leaves the old order and the list in
    // place.
    if (!isSortable(query_.kind, name))
        return E_INVALIDARG;
    query_.sortProperty = name;
    query_.descending = descending != VARIANT_FALSE;
    items_.reset();
    return S_OK;
}

STDMETHODIMP ItemCollection::get_IncludeRecurrences(VARIANT_BOOL* include) {
    if (!include)
        return E_POINTER;
    *include = query_.includeRecurrences ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP ItemCollection::put_IncludeRecurrences(VARIANT_BOOL include) {
    // Other kinds are not expanded into occurrences: FALSE is accepted and changes nothing, TRUE
    // is refused.
    if (query_.kind != ItemKind::Appointment)
        return include == VARIANT_FALSE ? S_OK : E_INVALIDARG;
    query_.includeRecurrences = include != VARIANT_FALSE;
    items_.reset();
    return S_OK;
}

STDMETHODIMP ItemCollection::get_Application(IPOutlookApp** app) {
    return giveOut(app_.get(), app);
}

} // namespace poom
