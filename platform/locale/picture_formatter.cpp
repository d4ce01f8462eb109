/*
 * Writes a date or time out according to a device picture. tokenize splits the picture into fields
 * and literal text, tokenized keeps recent splits per thread, and the two format functions walk
 * the tokens, taking numbers from the SYSTEMTIME and names from the LocaleData. The time side
 * first decides which tokens its flags remove, then prints the rest.
 */
#include "locale/picture_formatter.h"

#include <memory>
#include <vector>

namespace dw::locale {
namespace {

// A picture split into fields (a letter repeated) and the literal text between them.
struct Token {
    char16_t letter = 0; // 0 for literal text
    std::size_t count = 0;
    std::u16string text;
};

// letters decides what counts as a field, so an unquoted letter outside it is copied as text. An
// unclosed quote runs to the end of the picture.
std::vector<Token> tokenize(std::u16string_view picture, std::u16string_view letters) {
    std::vector<Token> tokens;
    // Extends the last literal or starts one, so quoted and plain text side by side share a token.
    // Field dropping in formatTimePicture relies on this: one neighbour holds the whole separator.
    auto literal = [&tokens]() -> std::u16string& {
        if (tokens.empty() || tokens.back().letter != 0)
            tokens.push_back(Token{});
        return tokens.back().text;
    };
    std::size_t i = 0;
    while (i < picture.size()) {
        char16_t c = picture[i];
        if (c == u'\'') {
            ++i;
            std::u16string& text = literal();
            while (i < picture.size()) {
                if (picture[i] == u'\'') {
                    // Inside quotes, a doubled quote is one quote character and does not end the
                    // text.
                    if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += picture[i++];
            }
            continue;
        }
        if (letters.find(c) == std::u16string_view::npos) {
            literal() += c;
            ++i;
            continue;
        }
        std::size_t count = 0;
        while (i < picture.size() && picture[i] == c) {
            ++count;
            ++i;
        }
        tokens.push_back(Token{c, count, {}});
    }
    return tokens;
}

// The same few pictures are formatted again and again (every time of a day's list): each thread
// keeps the last ones it split.
std::shared_ptr<const std::vector<Token>> tokenized(std::u16string_view picture,
                                                    std::u16string_view letters) {
    struct Split {
        std::u16string picture, letters;
        std::shared_ptr<const std::vector<Token>> tokens;
    };
    constexpr std::size_t kept = 16;
    thread_local std::vector<Split> recent;
    // letters is part of the key because one picture splits differently as a date and as a time.
    // The result is shared, so a split dropped from the list lives on while a caller still uses
    // it.
    for (const Split& split : recent)
        if (split.picture == picture && split.letters == letters)
            return split.tokens;
    if (recent.size() >= kept)
        recent.erase(recent.begin());
    auto tokens = std::make_shared<const std::vector<Token>>(tokenize(picture, letters));
    recent.push_back(Split{std::u16string(picture), std::u16string(letters), tokens});
    return tokens;
}

// Digits are collected backwards, then zeros are put in front: 5 with two digits gives "05".
// minDigits only pads, so a longer number is not cut, and zero still prints one digit.
void appendNumber(std::u16string& out, unsigned value, std::size_t minDigits) {
    char16_t digits[12];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = n; i < minDigits; ++i)
        out += u'0';
    while (n > 0)
        out += digits[--n];
}

// Needs a month from 1 to 12, as it indexes the table. January and February count with the year
// before, which puts the leap day at the year's end: 29 February 2024 gives (2023 + 505 - 20 + 5 +
// 3 + 29) % 7 = 4, Thursday.
int weekday(int year, int month, int day) {
    // Sakamoto's method on the proleptic Gregorian calendar: 0 = Sunday.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

bool hasDayNumber(const std::vector<Token>& tokens) {
    for (const Token& token : tokens)
        if (token.letter == u'd' && token.count <= 2)
            return true;
    return false;
}

} // namespace

// Day names are worked out from the date itself; wDayOfWeek is not read, so callers need not fill
// it in.
std::u16string formatDatePicture(const LocaleData& locale, const SYSTEMTIME& date,
                                 std::u16string_view picture) {
    auto split = tokenized(picture, u"dMyg");
    const std::vector<Token>& tokens = *split;
    // A day number anywhere in the picture selects the inflected month form, even after the month
    // as in "MMMM d". A day name alone does not.
    bool afterDay = hasDayNumber(tokens);
    std::u16string out;
    for (const Token& token : tokens) {
        switch (token.letter) {
        case 0:
            out += token.text;
            break;
        case u'd':
            if (token.count <= 2)
                appendNumber(out, date.wDay, token.count);
            else if (token.count == 3)
                out += locale.abbrevDayName(weekday(date.wYear, date.wMonth, date.wDay));
            else
                out += locale.dayName(weekday(date.wYear, date.wMonth, date.wDay));
            break;
        case u'M':
            if (token.count <= 2)
                appendNumber(out, date.wMonth, token.count);
            else if (token.count == 3)
                out += locale.abbrevMonthName(date.wMonth);
            else
                out += afterDay ? locale.monthNameAfterDay(date.wMonth) : locale.monthName(date.wMonth);
            break;
        case u'y':
            // 2005 prints as "5" for y and "05" for yy; three or more letters give the full year,
            // padded to four digits.
            if (token.count <= 2)
                appendNumber(out, date.wYear % 100, token.count);
            else
                appendNumber(out, date.wYear, 4);
            break;
        case u'g':
            out += locale.era();
            break;
        }
    }
    return out;
}

std::u16string formatTimePicture(const LocaleData& locale, const SYSTEMTIME& time,
                                 std::u16string_view picture, DWORD flags) {
    auto split = tokenized(picture, u"hHmst");
    const std::vector<Token>& tokens = *split;
    auto dropped = [flags](char16_t letter) {
        if (letter == u't')
            return (flags & TIME_NOTIMEMARKER) != 0;
        if (letter == u'm')
            return (flags & TIME_NOMINUTESORSECONDS) != 0;
        if (letter == u's')
            return (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) != 0;
        return false;
    };
    // A dropped field takes the literal before it ("9:05:30" without seconds is "9:05", not "9:05:");
    // when it leads, the literal after it goes instead ("tt h:mm" without marker is "h:mm").
    std::vector<bool> keep(tokens.size(), true);
    // Goes left to right, so the fate of earlier fields is settled when a later one asks whether a
    // kept field precedes it. With TIME_NOMINUTESORSECONDS, "h:mm:ss tt" loses mm and ss, each
    // with the colon before it, and leaves "h tt".
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].letter == 0 || !dropped(tokens[i].letter))
            continue;
        keep[i] = false;
        bool fieldBefore = false;
        for (std::size_t j = 0; j < i; ++j)
            fieldBefore = fieldBefore || (tokens[j].letter != 0 && keep[j]);
        if (fieldBefore && i > 0 && tokens[i - 1].letter == 0)
            keep[i - 1] = false;
        else if (!fieldBefore && i + 1 < tokens.size() && tokens[i + 1].letter == 0)
            keep[i + 1] = false;
    }
    // Affects just the h field. The marker stays unless TIME_NOTIMEMARKER is given too, so 13:05
    // in "h:mm tt" becomes "13:05" followed by the PM text.
    bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
    const std::u16string& marker = time.wHour < 12 ? locale.am() : locale.pm();
    std::u16string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!keep[i])
            continue;
        const Token& token = tokens[i];
        std::size_t digits = token.count >= 2 ? 2 : 1;
        switch (token.letter) {
        case 0:
            out += token.text;
            break;
        case u'h':
            if (force24) {
                appendNumber(out, time.wHour, digits);
            } else {
                // Hours 0 and 12 both leave 0 and print as 12, while 13 prints as 1.
                unsigned hour = time.wHour % 12;
                appendNumber(out, hour == 0 ? 12 : hour, digits);
            }
            break;
        case u'H':
            appendNumber(out, time.wHour, digits);
            break;
        case u'm':
            appendNumber(out, time.wMinute, digits);
            break;
        case u's':
            appendNumber(out, time.wSecond, digits);
            break;
        case u't':
            // A single t takes the marker's first UTF-16 unit; an empty marker adds nothing.
            if (token.count == 1)
                out += marker.substr(0, 1);
            else
                out += marker;
            break;
        }
    }
    return out;
}

} // namespace dw::locale
