/*
 * Turns a binary dialog template into a DialogTemplate and builds the same binary form in memory.
 * parseDialogTemplate walks the bytes once through a Reader whose first short read sticks: later
 * reads yield zeros, so the parser checks for failure only after the header and after each
 * control. DialogTemplateBuilder appends words in the order the parser reads them: its constructor
 * writes the header with a control count of zero, and each item call appends one control and
 * raises that count in place.
 */
#include "user/dialog_template.h"

#include <cstring>

namespace user {

// An ordinal outside the six known ones gives an empty string, the same result as a control with
// no class at all.
std::u16string DialogItem::className() const {
    if (!cls.isOrdinal()) {
        return cls.text;
    }
    switch (cls.ordinal) {
    case kButtonClass:
        return u"BUTTON";
    case kEditClass:
        return u"EDIT";
    case kStaticClass:
        return u"STATIC";
    case kListBoxClass:
        return u"LISTBOX";
    case kScrollBarClass:
        return u"SCROLLBAR";
    case kComboBoxClass:
        return u"COMBOBOX";
    default:
        return u"";
    }
}

namespace {

// Borrows the buffer, which must outlive it. After a failure offset() is where the short read
// began and what() keeps the label passed to that read.
class Reader {
public:
    Reader(const void* data, std::size_t size) : base_(static_cast<const BYTE*>(data)), size_(size) {}

    bool failed() const { return failed_; }
    std::size_t offset() const { return at_; }
    const std::string& what() const { return what_; }

    template <class T> T take(const char* what) {
        T value{};
        if (!need(sizeof(T), what)) {
            return value;
        }
        // Copied rather than cast, because the position may not be aligned for T.
        std::memcpy(&value, base_ + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }

    // A failed take returns zero, which ends the loop as a terminator would. The text read so far
    // is still returned, so callers must ask failed() to tell a cut string from a whole one.
    std::u16string string(const char* what) {
        std::u16string out;
        for (;;) {
            WORD c = take<WORD>(what);
            if (failed_ || c == 0) {
                return out;
            }
            out.push_back(static_cast<char16_t>(c));
        }
    }

    // The first word picks the form: 0 is an empty name, 0xFFFF announces an ordinal, anything
    // else is already the first character. So FFFF 0080 gives ordinal 0x80, and 004F 004B 0000
    // gives "OK".
    TemplateName name(const char* what) {
        TemplateName out;
        WORD first = take<WORD>(what);
        if (failed_ || first == 0) {
            return out;
        }
        if (first == 0xFFFF) {
            out.ordinal = take<WORD>(what);
            return out;
        }
        out.text.push_back(static_cast<char16_t>(first));
        out.text += string(what);
        return out;
    }

    // Rounds the offset from the template's start, not the address: 30 becomes 32, and 32 stays.
    // The result may lie past the end of the data; need() allows for that.
    void alignDword() { at_ = (at_ + 3) & ~static_cast<std::size_t>(3); }

    std::vector<BYTE> bytes(std::size_t n, const char* what) {
        if (!need(n, what)) {
            return {};
        }
        std::vector<BYTE> out(base_ + at_, base_ + at_ + n);
        at_ += n;
        return out;
    }

private:
    bool need(std::size_t n, const char* what) {
        if (failed_) {
            return false;
        }
        // Compares with the bytes left instead of adding n to the position, which could overflow.
        // The min keeps the subtraction from wrapping when alignment has passed the end: size 30
        // at offset 32 leaves 0.
        if (size_ - std::min(size_, at_) < n) {
            failed_ = true;
            what_ = what;
            return false;
        }
        return true;
    }

    const BYTE* base_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
    std::string what_;
};

} // namespace

std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size, TemplateError* error) {
    auto fail = [&](std::string what, std::size_t offset) -> std::optional<DialogTemplate> {
        if (error != nullptr) {
            *error = TemplateError{std::move(what), offset};
        }
        return std::nullopt;
    };
    if (data == nullptr) {
        return fail("no template", 0);
    }
    Reader r(data, size);
    auto head = r.take<DLGTEMPLATE>("the dialog header");
    DialogTemplate t;
    t.style = head.style;
    t.exStyle = head.dwExtendedStyle;
    t.x = head.x;
    t.y = head.y;
    t.cx = head.cx;
    t.cy = head.cy;
    t.menu = r.name("the menu name");
    t.cls = r.name("the class name");
    t.caption = r.string("the caption");
    // The font fields exist only under this flag; reading them without it would consume bytes of
    // the first control.
    if (t.style & DS_SETFONT) {
        t.pointSize = r.take<WORD>("the font size");
        t.face = r.string("the font face");
    }
    if (r.failed()) {
        return fail(r.what(), r.offset());
    }
    for (WORD i = 0; i < head.cdit; ++i) {
        r.alignDword();
        auto itemHead = r.take<DLGITEMTEMPLATE>("a control's header");
        DialogItem item;
        item.style = itemHead.style;
        item.exStyle = itemHead.dwExtendedStyle;
        item.x = itemHead.x;
        item.y = itemHead.y;
        item.cx = itemHead.cx;
        item.cy = itemHead.cy;
        item.id = itemHead.id;
        item.cls = r.name("a control's class");
        item.text = r.name("a control's text");
        WORD extra = r.take<WORD>("a control's creation data");
        // A length of 6 takes 4 more bytes, 2 takes none, and 1, too small to include the word
        // itself, takes 1.
        if (extra > 0) {
            // The length word counts itself on the device; accept both readings.
            std::size_t n = extra >= sizeof(WORD) ? extra - sizeof(WORD) : extra;
            item.data = r.bytes(n, "a control's creation data");
        }
        // One cut control rejects the whole template. The message counts controls from 1.
        if (r.failed()) {
            return fail(r.what() + " (control " + std::to_string(i + 1) + " of " + std::to_string(head.cdit) +
                            ")",
                        r.offset());
        }
        t.items.push_back(std::move(item));
    }
    return t;
}

DialogTemplateBuilder::DialogTemplateBuilder(DWORD style, short x, short y, short cx, short cy,
                                             std::u16string_view caption, WORD pointSize,
                                             std::u16string_view face, DWORD exStyle) {
    if (!face.empty()) {
        style |= DS_SETFONT;
    }
    DLGTEMPLATE head{style, exStyle, 0, x, y, cx, cy};
    words_.resize(sizeof(head) / sizeof(WORD));
    std::memcpy(words_.data(), &head, sizeof(head));
    words_.push_back(0); // no menu
    words_.push_back(0); // the default class
    text(caption);
    // Tests the flag, not the face: a caller's own DS_SETFONT with an empty face still needs both
    // fields, since the parser goes by the flag.
    if (style & DS_SETFONT) {
        words_.push_back(pointSize);
        text(face);
    }
}

// Must come first for each control, as it aligns the start and the other fields are appended
// behind it. An odd number of words means the end is halfway through a DWORD, so one zero word
// pads it.
void DialogTemplateBuilder::header(const DLGITEMTEMPLATE& head) {
    if (words_.size() % 2 != 0) {
        words_.push_back(0);
    }
    std::size_t at = words_.size();
    words_.resize(at + sizeof(head) / sizeof(WORD));
    std::memcpy(words_.data() + at, &head, sizeof(head));
    // Taken after the resize, which may have moved the storage.
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words_.data());
    ++dialog->cdit;
}

// An empty string becomes a single zero word, which the parser reads as an absent name.
void DialogTemplateBuilder::text(std::u16string_view s) {
    for (char16_t c : s) {
        words_.push_back(static_cast<WORD>(c));
    }
    words_.push_back(0);
}

void DialogTemplateBuilder::ordinal(WORD n) {
    words_.push_back(0xFFFF);
    words_.push_back(n);
}

DialogTemplateBuilder& DialogTemplateBuilder::item(WORD classOrdinal, std::u16string_view caption, WORD id,
                                                   DWORD style, short x, short y, short cx, short cy,
                                                   DWORD exStyle) {
    header(DLGITEMTEMPLATE{style, exStyle, x, y, cx, cy, id});
    ordinal(classOrdinal);
    text(caption);
    // A creation data length of zero closes the control.
    words_.push_back(0);
    return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::item(std::u16string_view className, std::u16string_view caption,
                                                   WORD id, DWORD style, short x, short y, short cx, short cy,
                                                   DWORD exStyle) {
    header(DLGITEMTEMPLATE{style, exStyle, x, y, cx, cy, id});
    text(className);
    text(caption);
    words_.push_back(0);
    return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::itemWithOrdinalText(WORD classOrdinal, WORD textOrdinal,
                                                                  WORD id, DWORD style, short x, short y,
                                                                  short cx, short cy) {
    header(DLGITEMTEMPLATE{style, 0, x, y, cx, cy, id});
    ordinal(classOrdinal);
    ordinal(textOrdinal);
    words_.push_back(0);
    return *this;
}

} // namespace user
