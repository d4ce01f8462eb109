/*
 * Turns date and time text into LocalSeconds, trying the fixed ISO shape first and the locale's
 * pictures second. PictureReader walks a picture and the text side by side, moving one position
 * that the date and time passes share, so the time starts where the date ended. Both routes
 * collect numbers in Fields, which fromFields turns into a civil time. The locale's pictures are
 * kept per thread, so current needs no lock.
 */
#include "poom/date_text.h"

#include "winnls.h"

namespace poom {

namespace {

// Falls back when the call fails, which includes a setting too long for the buffer, and also when
// the setting is empty.
std::u16string localeText(LCTYPE type, const char16_t* fallback) {
    WCHAR buffer[128] = {};
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, type, buffer, 128) > 0 && buffer[0])
        return buffer;
    return fallback;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Latin-1 capitals lie 32 below their small letters, as in ASCII: 0xC9 becomes 0xE9. 0xD7 is the
// multiplication sign and stays as it is.
char16_t fold(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

bool startsWithFolded(std::u16string_view text, std::u16string_view prefix) {
    // An empty prefix counts as no match, so an empty designator cannot claim every text.
    if (prefix.empty() || text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i]))
            return false;
    return true;
}

// -1 marks a part not read, which tells a missing hour from midnight; minutes and seconds may
// simply stay 0.
struct Fields {
    int year = -1, month = -1, day = -1, hour = -1, minute = 0, second = 0;
    int meridiem = 0; // 0 none, 1 am, 2 pm
};

class PictureReader {
public:
    PictureReader(std::u16string_view text, std::size_t& at, const LocalePictures& pictures)
        : text_(text), at_(at), pictures_(pictures) {}

    // Reads `picture` from the text; false when the text does not follow it.
    bool read(std::u16string_view picture, Fields& fields, bool timePart) {
        // The picture is taken one run of equal characters at a time, because the run length picks
        // the form: MM is a number, MMMM a name.
        for (std::size_t p = 0; p < picture.size();) {
            char16_t c = picture[p];
            std::size_t run = 1;
            while (p + run < picture.size() && picture[p + run] == c)
                ++run;
            // Quoted picture text is stepped over whole, so its letters are not taken for fields;
            // an unclosed quote runs to the picture's end.
            if (c == u'\'') {
                std::size_t close = picture.find(u'\'', p + 1);
                std::size_t end = close == std::u16string_view::npos ? picture.size() : close + 1;
                skipLiteral();
                p = end;
                continue;
            }
            bool ok = true;
            switch (c) {
            case u'd':
                if (run >= 3)
                    skipLetters();
                else
                    ok = number(2, fields.day);
                break;
            case u'M':
                ok = run >= 3 ? monthName(fields.month) : number(2, fields.month);
                break;
            case u'y': {
                // The digits found in the text decide, not the picture: under M/d/yyyy, 7/4/26
                // gives 2026 and 7/4/30 gives 1930.
                ok = number(4, fields.year);
                if (ok && lastDigits_ <= 2)
                    fields.year += fields.year < 30 ? 2000 : 1900; // the device's two-digit window, 1930-2029
                break;
            }
            case u'g':
                skipLetters();
                break;
            case u'h':
            case u'H':
                ok = number(2, fields.hour);
                break;
            case u'm':
                ok = number(2, fields.minute);
                break;
            // With h:mm:ss tt and "3:05 PM" the reader stands at the P here, finds no digit, keeps
            // 0 seconds and goes on to the marker.
            case u's':
                // Optional: TIME_NOSECONDS leaves the seconds out.
                if (!number(2, fields.second))
                    fields.second = 0;
                break;
            case u't':
                meridiem(fields.meridiem);
                break;
            // A separator in the picture accepts any run of separators in the text, even none, so
            // M/d/yyyy also reads 7-4-2026.
            default:
                skipLiteral();
                break;
            }
            if (!ok)
                return timePart && fields.hour >= 0 && (c == u's' || c == u't');
            p += run;
        }
        return true;
    }

    void skipLiteral() {
        while (at_ < text_.size() && !isDigit(text_[at_]) && !isLetter(text_[at_]))
            ++at_;
    }

private:
    static bool isLetter(char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0;
    }
    void skipLetters() {
        skipLiteral();
        while (at_ < text_.size() && isLetter(text_[at_]))
            ++at_;
    }
    // Needs at least one digit. On failure the value is untouched, but separators before it have
    // already been passed.
    bool number(int maxDigits, int& value) {
        skipLiteral();
        std::size_t start = at_;
        int result = 0;
        while (at_ < text_.size() && isDigit(text_[at_]) && static_cast<int>(at_ - start) < maxDigits)
            result = result * 10 + (text_[at_++] - u'0');
        if (at_ == start)
            return false;
        lastDigits_ = static_cast<int>(at_ - start);
        value = result;
        return true;
    }
    // The longest match over both lists wins, so "June" is consumed whole and not as "Jun" with a
    // stray e. When no name fits, a month number is accepted.
    bool monthName(int& month) {
        skipLiteral();
        std::size_t best = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const auto& names = pass == 0 ? pictures_.monthNames : pictures_.monthShortNames;
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i].size() > best && startsWithFolded(text_.substr(at_), names[i])) {
                    best = names[i].size();
                    month = static_cast<int>(i) + 1;
                }
        }
        if (!best)
            return number(2, month);
        at_ += best;
        return true;
    }
    // A missing marker is no error: the value stays 0 and the hour is taken as a 24-hour one. Full
    // designators are tried first so that "PM" is consumed whole.
    void meridiem(int& value) {
        skipLiteral();
        std::u16string_view rest = text_.substr(at_);
        const std::u16string* candidates[] = {&pictures_.am, &pictures_.pm};
        for (int i = 0; i < 2; ++i)
            if (startsWithFolded(rest, *candidates[i])) {
                value = i + 1;
                at_ += candidates[i]->size();
                return;
            }
        // A one-letter marker (the "t" picture): the designators' first letters.
        for (int i = 0; i < 2; ++i)
            if (!candidates[i]->empty() && !rest.empty() && fold(rest[0]) == fold((*candidates[i])[0])) {
                value = i + 1;
                ++at_;
                return;
            }
    }

    std::u16string_view text_;
    std::size_t& at_;
    const LocalePictures& pictures_;
    int lastDigits_ = 0;
};

// With a marker, 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15, while 15 PM is refused.
std::optional<LocalSeconds> fromFields(const Fields& f) {
    int hour = f.hour < 0 ? 0 : f.hour;
    if (f.meridiem) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (f.meridiem == 2 ? 12 : 0);
    }
    return secondsFromCivil({f.year, f.month, f.day, hour, f.minute, f.second});
}

// Accepts exactly 10, 16 or 19 characters, and tests the length before indexing a separator. Only
// digits and separators are checked here, so a month of 13 still goes on to secondsFromCivil.
std::optional<LocalSeconds> parseIso(std::u16string_view text) {
    auto digits = [&](std::size_t at, std::size_t n, int& value) {
        if (at + n > text.size())
            return false;
        value = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (!isDigit(text[i]))
                return false;
            value = value * 10 + (text[i] - u'0');
        }
        return true;
    };
    Fields f;
    if (!digits(0, 4, f.year) || text.size() < 10 || text[4] != u'-' || !digits(5, 2, f.month) ||
        text[7] != u'-' || !digits(8, 2, f.day))
        return std::nullopt;
    if (text.size() == 10)
        return fromFields(f);
    if ((text[10] != u' ' && text[10] != u'T') || !digits(11, 2, f.hour) || text.size() < 16 ||
        text[13] != u':' || !digits(14, 2, f.minute))
        return std::nullopt;
    if (text.size() == 16)
        return fromFields(f);
    if (text.size() != 19 || text[16] != u':' || !digits(17, 2, f.second))
        return std::nullopt;
    return fromFields(f);
}

} // namespace

LocalePictures LocalePictures::systemDefault() {
    LocalePictures pictures;
    pictures.shortDate = localeText(LOCALE_SSHORTDATE, u"M/d/yyyy");
    pictures.time = localeText(LOCALE_STIMEFORMAT, u"h:mm:ss tt");
    pictures.am = localeText(LOCALE_S1159, u"AM");
    pictures.pm = localeText(LOCALE_S2359, u"PM");
    // A name that cannot be read is still added, as an empty string, so that index i stays month i
    // + 1.
    for (int i = 0; i < 12; ++i) {
        pictures.monthNames.push_back(localeText(LOCALE_SMONTHNAME1 + i, u""));
        pictures.monthShortNames.push_back(localeText(LOCALE_SABBREVMONTHNAME1 + i, u""));
    }
    return pictures;
}

// The shared pointer lets a caller go on using its pictures after a later call has replaced the
// kept ones.
std::shared_ptr<const LocalePictures> LocalePictures::current() {
    struct Kept {
        LCID locale = 0;
        std::u16string shortDate, time;
        std::shared_ptr<const LocalePictures> pictures;
    };
    thread_local Kept kept;
    // The month names and designators follow the locale; the pictures can be set on their own.
    LCID locale = GetSystemDefaultLCID();
    std::u16string shortDate = localeText(LOCALE_SSHORTDATE, u"M/d/yyyy");
    std::u16string time = localeText(LOCALE_STIMEFORMAT, u"h:mm:ss tt");
    // The locale and both pictures are read on each call; the 24 month names are read again only
    // when one of those differs.
    if (!kept.pictures || kept.locale != locale || kept.shortDate != shortDate || kept.time != time) {
        kept.pictures = std::make_shared<const LocalePictures>(systemDefault());
        kept.locale = locale;
        kept.shortDate = std::move(shortDate);
        kept.time = std::move(time);
    }
    return kept.pictures;
}

namespace {

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<LocalSeconds> parseDateTimeText(std::u16string_view text) {
    // An ISO text needs no locale: a caller that writes its dates so never loads one.
    if (auto iso = parseIso(trimmed(text)))
        return iso;
    // The temporary shared pointer lives until this call returns, which keeps the reference valid.
    return parseDateTimeText(text, *LocalePictures::current());
}

std::optional<LocalSeconds> parseDateTimeText(std::u16string_view text, const LocalePictures& pictures) {
    text = trimmed(text);
    if (text.size() > 128)
        return std::nullopt;
    if (auto iso = parseIso(text))
        return iso;
    Fields fields;
    std::size_t at = 0;
    PictureReader reader(text, at, pictures);
    if (!reader.read(pictures.shortDate, fields, false))
        return std::nullopt;
    // Separators after the date are passed first, so "7/4/2026," still counts as a date alone and
    // means midnight.
    reader.skipLiteral();
    if (at < text.size()) {
        if (!reader.read(pictures.time, fields, true) || fields.hour < 0)
            return std::nullopt;
        reader.skipLiteral();
        // Text left over after the time makes the whole input invalid.
        if (at != text.size())
            return std::nullopt;
    }
    return fromFields(fields);
}

} // namespace poom
