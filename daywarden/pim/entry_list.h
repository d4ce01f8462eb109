// The entries a query hands to a view (AppointmentEntry, TaskEntry), in the query's order.
//
// The list owns the entries it holds. A caller takes an entry over with release() (a list row's
// item data, which the row frees when it goes) or take(); what is still in the list when it is
// cleared or destroyed is freed with it, so that a query result dropped on any path leaks nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

template <typename Entry> class EntryList {
public:
    EntryList() = default;
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    EntryList(EntryList&&) noexcept = default;
    EntryList& operator=(EntryList&&) noexcept = default;

    // Only appending is used; a full list doubles its storage (one element when empty).
    void append(std::unique_ptr<Entry> entry) {
        if (entries_.size() == entries_.capacity())
            entries_.reserve(entries_.empty() ? 1 : entries_.size() * 2);
        entries_.push_back(std::move(entry));
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Borrowed: the list keeps the entry (null once it has been released).
    Entry* at(std::size_t index) const { return entries_[index].get(); }
    Entry* operator[](std::size_t index) const { return at(index); }

    // Hands the entry over; its slot stays, empty.
    Entry* release(std::size_t index) { return entries_[index].release(); }
    std::unique_ptr<Entry> take(std::size_t index) { return std::move(entries_[index]); }

    // Frees every entry still held and empties the list.
    void clear() { entries_.clear(); }

private:
    std::vector<std::unique_ptr<Entry>> entries_;
};
