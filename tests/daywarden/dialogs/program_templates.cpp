/*
 * Turns the text of the resource script into dialog templates in one pass. The script is cut into
 * tokens, and a reader with one moving position walks over them, giving each name its number from
 * the platform's styles and the header's defines. Both tables must therefore be filled before the
 * walk starts. Every dialog found yields a builder that takes its frame first and then its
 * controls in script order. An unknown name does not stop the walk at once: it is noted in the
 * reader, the dialog is read to its end, and the whole result is then dropped.
 */
#include "program_templates.h"

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <commctrl.h>
#include <windows.h>

namespace {

// The platform's names the script uses in styles.
const std::map<std::string, DWORD> platformNames = {
    {"WS_POPUP", WS_POPUP},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_BORDER", WS_BORDER},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_GROUP", WS_GROUP},
    {"WS_VSCROLL", WS_VSCROLL},
    {"SS_LEFT", SS_LEFT},
    {"SS_ICON", SS_ICON},
    {"SS_BITMAP", SS_BITMAP},
    {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"BS_NOTIFY", BS_NOTIFY},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"LVS_REPORT", LVS_REPORT},
    {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
    {"LVS_SINGLESEL", LVS_SINGLESEL},
    {"LVS_SORTASCENDING", LVS_SORTASCENDING},
    {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
};

// `value` is set for Number tokens and stays 0 for the rest. `text` is what the parser compares
// with keywords, and for a string it holds the characters without their quotes, so `kind` is what
// tells "IDI_X" in quotes from the name IDI_X.
struct Token {
    enum Kind { Name, Number, Text, Punct } kind;
    std::string text;
    long value = 0;
};

std::vector<Token> tokenise(const std::string& script) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < script.size()) {
        char c = script[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '/') {
            // `i` stops on the newline itself, which the white-space branch then skips. A comment
            // on a last line without a newline ends the loop.
            i = script.find('\n', i);
            i = i == std::string::npos ? script.size() : i;
        } else if (c == '#') {
            // The whole line goes, so that the quoted name of an include does not become a Text
            // token.
            i = script.find('\n', i); // preprocessor lines
            i = i == std::string::npos ? script.size() : i;
        } else if (c == '"') {
            std::size_t end = script.find('"', i + 1);
            tokens.push_back({Token::Text, script.substr(i + 1, end - i - 1)});
            i = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && std::isdigit(script[i + 1]))) {
            std::size_t used = 0;
            // Base 0 lets the prefix choose: "0x10" gives 16 with four characters used, "10" gives
            // 10 with two. `used` moves `i` past exactly what was converted.
            long value = std::stol(script.substr(i), &used, 0);
            tokens.push_back({Token::Number, script.substr(i, used), value});
            i += used;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = i;
            while (i < script.size() &&
                   (std::isalnum(static_cast<unsigned char>(script[i])) || script[i] == '_')) {
                ++i;
            }
            tokens.push_back({Token::Name, script.substr(start, i - start)});
        } else {
            tokens.push_back({Token::Punct, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

// A cursor over the tokens. Nothing changes `tokens_` after construction, so the references from
// peek() and next() stay valid while the position moves on. `error_` holds the latest failure, and
// it is for the caller to look at it between dialogs.
class Reader {
public:
    Reader(std::vector<Token> tokens, std::map<std::string, DWORD> names)
        : tokens_(std::move(tokens)), names_(std::move(names)) {}

    bool atEnd() const { return at_ >= tokens_.size(); }
    const Token& peek(std::size_t ahead = 0) const {
        // Past the end this empty token is returned. It equals no keyword, so take() fails there
        // and the loops that depend on it finish.
        static const Token none{Token::Punct, ""};
        return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead] : none;
    }
    const Token& next() { return tokens_[at_++]; }
    bool take(const char* text) {
        if (peek().text == text) {
            ++at_;
            return true;
        }
        return false;
    }
    long value(const Token& t) {
        if (t.kind == Token::Number) {
            return t.value;
        }
        auto found = names_.find(t.text);
        if (found == names_.end()) {
            // The 0 lets parsing go on to the end of the dialog; the recorded error is what makes
            // the result invalid.
            error_ = "unknown name " + t.text;
            return 0;
        }
        // A style with the top bit set, such as WS_POPUP, may turn negative in a 32-bit long;
        // style() casts it back to DWORD and gets the same bits.
        return static_cast<long>(found->second);
    }
    long number() {
        // The comma is optional, so the same call reads the first number of a list and those after
        // it.
        take(",");
        return value(next());
    }
    // Terms joined by "|", NOT clearing, left to right, starting from `base`.
    DWORD style(DWORD base) {
        take(",");
        DWORD result = base;
        do {
            // NOT covers the one term that follows. With WS_CHILD | WS_VISIBLE as base, "NOT
            // WS_VISIBLE | WS_TABSTOP" leaves WS_CHILD | WS_TABSTOP.
            bool clear = take("NOT");
            auto term = static_cast<DWORD>(value(next()));
            result = clear ? (result & ~term) : (result | term);
        } while (take("|"));
        return result;
    }
    const std::string& error() const { return error_; }
    void fail(const std::string& what) { error_ = what; }

private:
    std::vector<Token> tokens_;
    std::map<std::string, DWORD> names_;
    std::size_t at_ = 0;
    std::string error_;
};

// No value means that the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each byte becomes one UTF-16 unit, which is right for ASCII text.
std::u16string wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

} // namespace

std::vector<ProgramTemplate> readProgramTemplates(std::string& error) {
    const std::string res = std::string(DW_SOURCE_DIR) + "/daywarden/res/";
    auto script = readFile(res + "dialogs.rc");
    auto header = readFile(res + "resource.h");
    if (!script || !header) {
        error = "cannot read " + res + "dialogs.rc or resource.h";
        return {};
    }
    std::map<std::string, DWORD> names = platformNames;
    std::istringstream lines(*header);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string define, name;
        long value = 0;
        // A define without a number, such as an include guard, fails the extraction and is passed
        // over. Values are read as decimal.
        if (words >> define >> name >> value && define == "#define") {
            names[name] = static_cast<DWORD>(value);
        }
    }

    Reader r(tokenise(*script), names);
    std::vector<ProgramTemplate> templates;
    while (!r.atEnd() && r.error().empty()) {
        // The id stands before the keyword, so the search looks one token ahead and still has the
        // id to read when it finds DIALOG.
        if (r.peek(1).text != "DIALOG") {
            r.next();
            continue;
        }
        auto id = static_cast<WORD>(r.value(r.next()));
        r.next();
        // Separate declarators are evaluated in order. As arguments of one call the four reads
        // could happen in any order and mix up the coordinates.
        long x = r.number(), y = r.number(), cx = r.number(), cy = r.number();
        // These values stand when the script leaves out STYLE, CAPTION or FONT; the three
        // statements may come in any order.
        DWORD style = 0;
        std::string caption;
        WORD points = 8;
        std::string face = "Tahoma";
        while (!r.atEnd() && r.peek().text != "BEGIN") {
            if (r.take("STYLE")) {
                style = r.style(0);
            } else if (r.take("CAPTION")) {
                caption = r.next().text;
            } else if (r.take("FONT")) {
                points = static_cast<WORD>(r.value(r.next()));
                r.take(",");
                face = r.next().text;
            } else {
                r.fail("unexpected " + r.peek().text);
                return {};
            }
        }
        r.take("BEGIN");
        user::DialogTemplateBuilder builder(style, static_cast<short>(x), static_cast<short>(y),
                                            static_cast<short>(cx), static_cast<short>(cy), wide(caption),
                                            points, wide(face));
        while (r.take("CONTROL")) {
            Token text = r.next();
            auto control = static_cast<WORD>(r.number());
            r.take(",");
            std::u16string cls = wide(r.next().text);
            // A control is a visible child unless its style says NOT WS_VISIBLE.
            DWORD controlStyle = r.style(WS_CHILD | WS_VISIBLE);
            long px = r.number(), py = r.number(), pcx = r.number(), pcy = r.number();
            // A quoted text is the control's caption. A name or number is a resource ordinal, and
            // that branch builds a static control without using `cls`.
            if (text.kind == Token::Text) {
                builder.item(cls, wide(text.text), control, controlStyle, static_cast<short>(px),
                             static_cast<short>(py), static_cast<short>(pcx), static_cast<short>(pcy));
            } else {
                WORD classOrdinal = user::kStaticClass;
                builder.itemWithOrdinalText(classOrdinal, static_cast<WORD>(r.value(text)), control,
                                            controlStyle, static_cast<short>(px), static_cast<short>(py),
                                            static_cast<short>(pcx), static_cast<short>(pcy));
            }
        }
        // The control loop stops at the first token other than CONTROL, so a different control
        // statement, or a script that breaks off, is reported here with the dialog's id.
        if (!r.take("END")) {
            r.fail("dialog " + std::to_string(id) + " does not end with END");
        }
        templates.push_back({id, std::move(builder)});
    }
    if (!r.error().empty()) {
        error = r.error();
        return {};
    }
    return templates;
}
