// The items' tables column by column: each column's name with the field of the item it holds, so
// that a table's reads, writes and statement texts all come from one list.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "poom/local_time.h"
#include "sql/statement.h"
#include "windef.h"

namespace poom::items {

template <class Item> struct Column {
    const char* name;
    void (*bind)(sql::Statement& statement, int index, const Item& item);
    void (*read)(const sql::Statement& row, int column, Item& item);
};

// How each kind of field is kept. Absent times, no ink, no rule and no UID are NULL; the rest
// always have a value.
namespace field {

inline void bind(sql::Statement& s, int index, const std::u16string& text) {
    s.bind(index, std::u16string_view(text));
}
inline void bind(sql::Statement& s, int index, LONG value) {
    s.bind(index, std::int64_t{value});
}
inline void bind(sql::Statement& s, int index, bool value) {
    s.bind(index, std::int64_t{value});
}
inline void bind(sql::Statement& s, int index, LocalSeconds value) {
    s.bind(index, value);
}
inline void bind(sql::Statement& s, int index, const std::optional<LocalSeconds>& value) {
    if (value)
        s.bind(index, *value);
    else
        s.bindNull(index);
}
inline void bind(sql::Statement& s, int index, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        s.bindNull(index);
    else
        s.bindBlob(index, bytes);
}
inline void bind(sql::Statement& s, int index, const std::string& text) {
    if (text.empty())
        s.bindNull(index);
    else
        s.bindUtf8(index, text);
}

inline void read(const sql::Statement& row, int column, std::u16string& text) {
    text = row.text(column);
}
inline void read(const sql::Statement& row, int column, LONG& value) {
    value = static_cast<LONG>(row.integer(column));
}
inline void read(const sql::Statement& row, int column, bool& value) {
    value = row.integer(column) != 0;
}
inline void read(const sql::Statement& row, int column, LocalSeconds& value) {
    value = row.integer(column);
}
inline void read(const sql::Statement& row, int column, std::optional<LocalSeconds>& value) {
    if (row.isNull(column))
        value.reset();
    else
        value = row.integer(column);
}
inline void read(const sql::Statement& row, int column, std::vector<std::uint8_t>& bytes) {
    auto blob = row.blob(column);
    bytes.assign(blob.begin(), blob.end());
}
inline void read(const sql::Statement& row, int column, std::string& text) {
    text = std::string(row.utf8(column));
}

template <class Member> struct ItemOf;
template <class Item, class Type> struct ItemOf<Type Item::*> { using type = Item; };

} // namespace field

// The column `name` holding the field `member` points to.
template <auto member>
constexpr Column<typename field::ItemOf<decltype(member)>::type> column(const char* name) {
    using Item = typename field::ItemOf<decltype(member)>::type;
    return {
        name, [](sql::Statement& s, int index, const Item& item) { field::bind(s, index, item.*member); },
        [](const sql::Statement& row, int column, Item& item) { field::read(row, column, item.*member); }};
}

// Binds the columns' fields of `item` from parameter `first` on, in the columns' order.
template <class Item>
void bindColumns(sql::Statement& s, int first, std::span<const Column<Item>> columns, const Item& item) {
    for (const Column<Item>& c : columns)
        c.bind(s, first++, item);
}

// Reads the columns' fields into `item` from result column `first` on.
template <class Item>
void readColumns(const sql::Statement& row, int first, std::span<const Column<Item>> columns, Item& item) {
    for (const Column<Item>& c : columns)
        c.read(row, first++, item);
}

// "a, b, c": the columns' names, for a statement's text.
template <class Item> std::string columnList(std::span<const Column<Item>> columns) {
    std::string out;
    for (const Column<Item>& c : columns)
        out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

// "?first, ?first+1, ...": one numbered parameter a column.
std::string parameterList(int first, std::size_t count);

} // namespace poom::items
