// The application object: the entry to the store's folders and items.
#pragma once

#include "pimstore.h"
#include "poom/com_object.h"

namespace poom {

// The object a client creates first. An appointment made through it holds a counted reference back
// to it, so it can live on after the client has released its own.
class Application : public ComObject<IPOutlookApp> {
public:
    STDMETHODIMP Logon(LONG_PTR hwnd) override;
    STDMETHODIMP Logoff() override;
    STDMETHODIMP get_Version(BSTR* version) override;
    STDMETHODIMP GetDefaultFolder(int folder, IFolder** result) override;
    STDMETHODIMP CreateItem(int itemType, IUnknown** item) override;
    STDMETHODIMP GetItemFromOid(LONG oid, IUnknown** item) override;
    STDMETHODIMP ReceiveFromInfrared() override;
    STDMETHODIMP get_OutlookCompatible(VARIANT_BOOL* compatible) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;
    STDMETHODIMP SysFreeString(BSTR text) override;
    STDMETHODIMP VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) override;
    STDMETHODIMP SystemTimeToVariantTime(SYSTEMTIME* time, DATE* date) override;

protected:
    const IID& interfaceId() const override { return IID_IPOutlookApp; }

private:
    // Set by a successful Logon and cleared by Logoff, which is the only method to test it.
    bool loggedOn_ = false;
};

} // namespace poom
