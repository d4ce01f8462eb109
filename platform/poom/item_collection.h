// A folder's items: sorted, optionally restricted, optionally expanded into occurrences.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "pimstore.h"
#include "poom/com_object.h"
#include "poom/item_query.h"

namespace poom {

// Holds one ItemQuery, the list of items it gives and a second list for the last Find, so that
// stepping through matches with next_ has a list and a position of its own.
class ItemCollection : public ComObject<IPOutlookItemCollection> {
public:
    ItemCollection(IPOutlookApp* app, ItemKind kind);

    STDMETHODIMP Add(IUnknown** item) override;
    STDMETHODIMP get_Count(int* count) override;
    STDMETHODIMP Find(BSTR restriction, IUnknown** item) override;
    STDMETHODIMP FindNext(IUnknown** item) override;
    STDMETHODIMP Item(int index, IUnknown** item) override;
    STDMETHODIMP Remove(int index) override;
    STDMETHODIMP Restrict(BSTR restriction, IPOutlookItemCollection** items) override;
    STDMETHODIMP Sort(BSTR property, VARIANT_BOOL descending) override;
    STDMETHODIMP get_IncludeRecurrences(VARIANT_BOOL* include) override;
    STDMETHODIMP put_IncludeRecurrences(VARIANT_BOOL include) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;

protected:
    const IID& interfaceId() const override { return IID_IPOutlookItemCollection; }

private:
    bool ensureItems();
    // Turns one entry of either list into the object handed to the caller.
    IUnknown* materialize(const FoundItem& found);
    void prepare(std::vector<FoundItem>& list, std::size_t index);

    ComPtr<IPOutlookApp> app_;
    ItemQuery query_;
    // An optional rather than a bare vector, because a list not yet read must differ from a folder
    // that was read and found empty.
    std::optional<std::vector<FoundItem>> items_; // the collection's own items, read on first use
    std::vector<FoundItem> found_;                // the last Find's
    // A position in found_, not in items_.
    std::size_t next_ = 0;
    std::u16string restrictionText_;
};

} // namespace poom
