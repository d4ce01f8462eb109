#include "poom/tzif_zone.h"

#include <algorithm>
#include <cstdint>

#include "poom/local_time.h"

namespace poom {

namespace {

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    bool has(std::uint64_t count) const { return count <= bytes_.size() - at_; }
    std::int64_t big(int width) {
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes_[at_++]);
        // Sign-extend a four-byte value.
        if (width == 4)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return static_cast<std::int64_t>(value);
    }
    unsigned char byte() { return static_cast<unsigned char>(bytes_[at_++]); }
    void skip(std::uint64_t count) { at_ += static_cast<std::size_t>(count); }
    std::string_view rest() const { return bytes_.substr(at_); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct Header {
    char version;
    std::uint64_t utIndicators, standardIndicators, leaps, times, types, chars;

    std::uint64_t dataSize(int timeWidth) const {
        return times * timeWidth + times + types * 6 + chars + leaps * (timeWidth + 4) + standardIndicators +
               utIndicators;
    }
};

std::optional<Header> readHeader(Bytes& in) {
    if (!in.has(44) || in.rest().substr(0, 4) != "TZif")
        return std::nullopt;
    in.skip(4);
    Header h{static_cast<char>(in.byte()), 0, 0, 0, 0, 0, 0};
    in.skip(15);
    for (std::uint64_t* count :
         {&h.utIndicators, &h.standardIndicators, &h.leaps, &h.times, &h.types, &h.chars}) {
        std::int64_t value = in.big(4);
        // Far more than any zone has; it keeps the sizes below from overflowing.
        if (value < 0 || value > (1 << 20))
            return std::nullopt;
        *count = static_cast<std::uint64_t>(value);
    }
    if (h.types == 0 || (h.utIndicators != 0 && h.utIndicators != h.types) ||
        (h.standardIndicators != 0 && h.standardIndicators != h.types))
        return std::nullopt;
    return h;
}

int yearOf(long long seconds) {
    return civilFromSeconds(seconds).year;
}

} // namespace

std::optional<TzifZone> TzifZone::parse(std::string_view bytes) {
    Bytes in(bytes);
    std::optional<Header> h = readHeader(in);
    if (!h)
        return std::nullopt;
    int timeWidth = 4;
    if (h->version >= '2') {
        // The first block's 32-bit times stop in 2038; the second block has 64-bit ones.
        if (!in.has(h->dataSize(4)))
            return std::nullopt;
        in.skip(h->dataSize(4));
        h = readHeader(in);
        if (!h)
            return std::nullopt;
        timeWidth = 8;
    }
    if (!in.has(h->dataSize(timeWidth)))
        return std::nullopt;

    std::vector<long long> times(h->times);
    for (long long& t : times)
        t = in.big(timeWidth);
    std::vector<unsigned char> indices(h->times);
    for (unsigned char& index : indices)
        index = in.byte();
    struct Type {
        int offset;
        bool daylight;
    };
    std::vector<Type> types(h->types);
    for (Type& type : types) {
        std::int64_t offset = in.big(4);
        unsigned char daylight = in.byte();
        in.skip(1); // the abbreviation's index
        // Within a day either way, as the format requires.
        if (offset <= -86400 || offset >= 86400 || daylight > 1)
            return std::nullopt;
        type = {static_cast<int>(offset), daylight == 1};
    }
    // The abbreviations, leap seconds and the indicators do not change the offsets; libical
    // leaves the leap seconds out too.
    in.skip(h->chars + h->leaps * (timeWidth + 4) + h->standardIndicators + h->utIndicators);

    TzifZone zone;
    zone.initial_ = types[0].offset;
    int previous = zone.initial_;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (indices[i] >= types.size() || (i > 0 && times[i] <= times[i - 1]))
            return std::nullopt;
        const Type& type = types[indices[i]];
        zone.changes_.push_back({times[i], type.offset, previous, type.daylight});
        previous = type.offset;
    }

    if (timeWidth == 8) {
        // "\nCET-1CEST,M3.5.0,M10.5.0/3\n"; an empty footer leaves the last listed offset.
        std::string_view footer = in.rest();
        std::size_t end = footer.size() > 1 ? footer.find('\n', 1) : std::string_view::npos;
        if (footer.empty() || footer[0] != '\n' || end == std::string_view::npos)
            return std::nullopt;
        std::string_view text = footer.substr(1, end - 1);
        if (!text.empty()) {
            zone.rule_ = PosixZoneRule::parse(text);
            if (!zone.rule_)
                return std::nullopt;
        }
    }
    return zone;
}

std::span<const TzifZone::Change> TzifZone::changesNear(long long seconds, Nearby& nearby) const {
    if (!rule_ || !rule_->hasDaylight())
        return changes_;
    long long last = changes_.empty() ? seconds - 2 * secondsPerDay : changes_.back().utc;
    if (seconds < last - 2 * secondsPerDay)
        return changes_;
    // The last two listed changes go first: a time just after the last one is read with it, and
    // a time it repeats is told apart by the one before.
    for (std::size_t i = changes_.size() - std::min<std::size_t>(2, changes_.size()); i < changes_.size();
         ++i)
        nearby.at[nearby.count++] = changes_[i];
    int year = yearOf(seconds);
    int from = year - 1, to = year + 1;
    if (!changes_.empty())
        from = std::max(from, yearOf(last));
    int previous = nearby.count == 0 ? initial_ : nearby.at[nearby.count - 1].offset;
    for (int y = from; y <= to; ++y) {
        for (const ZoneChange& c : rule_->changesIn(y)) {
            if (!changes_.empty() && c.utc <= last)
                continue;
            nearby.at[nearby.count++] = {c.utc, c.offset, previous, c.daylight};
            previous = c.offset;
        }
    }
    return {nearby.at.data(), nearby.count};
}

long long TzifZone::fromUtc(long long utc) const {
    Nearby nearby;
    std::span<const Change> changes = changesNear(utc, nearby);
    auto after = std::upper_bound(changes.begin(), changes.end(), utc,
                                  [](long long t, const Change& c) { return t < c.utc; });
    int offset = after == changes.begin() ? (changes.empty() ? initial_ : changes.front().previous)
                                          : std::prev(after)->offset;
    return utc + offset;
}

long long TzifZone::toUtc(long long wall) const {
    Nearby nearby;
    std::span<const Change> changes = changesNear(wall, nearby);
    // A change takes hold on the wall clock where the earlier of its two readings begins: at the
    // start of a skipped hour, at the start of a repeated one.
    auto takesHold = [](const Change& c) { return c.utc + std::min(c.offset, c.previous); };
    auto after = std::upper_bound(changes.begin(), changes.end(), wall,
                                  [&](long long w, const Change& c) { return w < takesHold(c); });
    if (after == changes.begin())
        return wall - (changes.empty() ? initial_ : changes.front().previous);
    auto change = std::prev(after);
    int offset = change->offset;
    bool repeated = change->offset < change->previous && wall < change->utc + change->previous;
    if (repeated && change != changes.begin() && change->daylight && !std::prev(change)->daylight)
        offset = std::prev(change)->offset;
    return wall - offset;
}

} // namespace poom
