// Reading and writing the fields of an editor: window texts, check boxes and the store's BSTRs.
#pragma once

#include <string>

#include "oleauto.h"
#include "windows.h"

namespace editors {

std::u16string itemText(HWND dialog, int id);
void setItemText(HWND dialog, int id, const std::u16string& text);
bool isChecked(HWND dialog, int id);
void setChecked(HWND dialog, int id, bool on);

// A BSTR the holder frees; `out()` is for the store's getters.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const std::u16string& text);
    ~Bstr();
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return text_; }
    BSTR* out();
    std::u16string str() const;

private:
    BSTR text_ = nullptr;
};

// The text a getter gives, empty when it fails.
template <class Item, class Getter> std::u16string readText(Item* item, Getter getter) {
    Bstr text;
    if (FAILED((item->*getter)(text.out()))) {
        return {};
    }
    return text.str();
}

template <class Item, class Putter> HRESULT writeText(Item* item, Putter putter, const std::u16string& text) {
    Bstr value(text);
    return (item->*putter)(value.get());
}

} // namespace editors
