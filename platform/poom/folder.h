// A default folder: its items, and for the infrared folder the queue of items to beam.
#pragma once

#include <vector>

#include "pimstore.h"
#include "poom/com_object.h"
#include "poom/item_data.h"

namespace poom {

class Folder : public ComObject<IFolder> {
public:
    Folder(IPOutlookApp* app, int folder);
    ~Folder() override;

    STDMETHODIMP get_Items(IPOutlookItemCollection** items) override;
    STDMETHODIMP get_DefaultItemType(int* itemType) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;
    STDMETHODIMP AddItemToInfraredFolder(int itemType, IUnknown* item) override;
    STDMETHODIMP SendToInfrared() override;
    STDMETHODIMP ReceiveFromInfrared(IPOutlookItemCollection** items) override;

protected:
    const IID& interfaceId() const override { return IID_IFolder; }

private:
    ComPtr<IPOutlookApp> app_;
    int folder_;
    std::vector<std::pair<int, IUnknown*>> queued_; // each holds a reference
};

} // namespace poom
