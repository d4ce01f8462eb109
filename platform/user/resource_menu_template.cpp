/*
 * Turns the bytes of a menu template into a tree of items. A reader keeps one position that only
 * moves forward; each level is read by recursion, and a pop-up's items are consumed before the
 * item after it. Any read past the end makes the whole parse fail, so no partial tree is returned.
 */
#include "user/resource_menu_template.h"

#include "winuser.h"

namespace user::resources {
namespace {

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<WORD> word() {
        // Both bytes must be there; a single trailing byte counts as the end.
        if (at_ + 2 > bytes_.size()) {
            return std::nullopt;
        }
        WORD w = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return w;
    }

    std::optional<std::u16string> text() {
        std::u16string s;
        for (;;) {
            auto c = word();
            if (!c) {
                return std::nullopt;
            }
            if (*c == 0) {
                return s;
            }
            s += static_cast<char16_t>(*c);
        }
    }

    bool level(std::vector<MenuTemplateItem>& out, int depth) {
        // Bounds the recursion: depths 0 to 16 are read, a deeper pop-up fails the template.
        if (depth > 16) {
            return false;
        }
        for (;;) {
            auto flags = word();
            if (!flags) {
                return false;
            }
            MenuTemplateItem item;
            // The end mark belongs to the layout, not to the item, so it is dropped here and
            // tested later on the raw flags. With MF_POPUP 0x10 and MF_END 0x80, flags 0x90 are
            // stored as 0x10.
            item.flags = static_cast<WORD>(*flags & ~MF_END);
            if (!(*flags & MF_POPUP)) {
                auto id = word();
                if (!id) {
                    return false;
                }
                item.id = *id;
            }
            auto t = text();
            if (!t) {
                return false;
            }
            item.text = std::move(*t);
            if (item.popup() && !level(item.items, depth + 1)) {
                return false;
            }
            out.push_back(std::move(item));
            // Tested only after the children are read, since a last item that is a pop-up still
            // has its own level to come. A level therefore holds at least one item.
            if (*flags & MF_END) {
                return true;
            }
        }
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace

bool MenuTemplateItem::popup() const {
    return (flags & MF_POPUP) != 0;
}

bool MenuTemplateItem::separator() const {
    return flags == 0 && id == 0 && text.empty();
}

std::optional<std::vector<MenuTemplateItem>> parseMenuTemplate(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    auto version = reader.word();
    auto headerSize = reader.word();
    if (!version || !headerSize || *version != 0) {
        return std::nullopt;
    }
    for (WORD i = 0; i < *headerSize; ++i) { // header extension bytes, none in practice
        reader.word();
    }
    std::vector<MenuTemplateItem> items;
    if (!reader.level(items, 0)) {
        return std::nullopt;
    }
    return items;
}

} // namespace user::resources
