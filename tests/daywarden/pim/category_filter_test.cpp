/*
 * Checks how a comma-separated filter text becomes a list of names and how an item's category text
 * is held against it. A filter without text is off and lets even items without categories through,
 * while a filter with text shows an item when one of its categories equals one of the names.
 */
#include <gtest/gtest.h>

#include "pim/category_filter.h"

namespace {

TEST(CategoryFilter, EmptyOrAbsentTextFiltersNothing) {
    // Null and empty text must behave alike, so both run through the same checks.
    for (const WCHAR* text : {static_cast<const WCHAR*>(nullptr), u""}) {
        CategoryFilter filter(text);
        EXPECT_FALSE(filter.filters());
        EXPECT_TRUE(filter.matches(nullptr));
        EXPECT_TRUE(filter.matches(u""));
        EXPECT_TRUE(filter.matches(u"Business"));
    }
}

TEST(CategoryFilter, SplitsNamesLikeWcstokWithoutTrimming) {
    // Leading, doubled and trailing commas produce no empty names, but the space before "Personal"
    // stays part of the name.
    CategoryFilter filter(u",Business,, Personal,");
    ASSERT_EQ(filter.names().size(), 2u);
    EXPECT_EQ(filter.names()[0], u"Business");
    EXPECT_EQ(filter.names()[1], u" Personal");
}

TEST(CategoryFilter, MatchesOneOfTheItemsCategories) {
    struct Case {
        const WCHAR* filter;
        const WCHAR* categories;
        bool matches;
    };
    const Case cases[] = {
        {u"Business", u"Personal, Business", true},
        {u"Business", u"business", false}, // case-sensitive
        {u"Business", nullptr, false},     // items without categories are hidden by any filter
        {u"Business", u"", false},
        {u"Business", u"Businesses", false},
        {u"Business", u"Personal,Business", true},
        {u"Business", u"Personal,  Business", false}, // only one leading space is dropped
        {u"Business", u"Business ", false},           // trailing space stays
        {u"Business", u"\tBusiness", true},           // any white space counts as the one dropped
        {u"Personal,Business", u"Holiday, Business", true},
        {u"Personal,Business", u"Holiday", false},
        {u",,,", u"Holiday", false}, // a filter of separators alone holds no name and shows nothing
    };
    for (const Case& c : cases) {
        // A fresh filter for each row keeps the cases independent; the message gives the row's
        // index.
        CategoryFilter filter(c.filter);
        EXPECT_EQ(filter.matches(c.categories), c.matches) << "case " << (&c - cases);
    }
}

TEST(CategoryFilter, AssignReplacesThePreviousNames) {
    CategoryFilter filter(u"Business");
    filter.assign(u"Personal");
    EXPECT_FALSE(filter.matches(u"Business"));
    EXPECT_TRUE(filter.matches(u"Personal"));
    // Assigning null must switch the filter off again, so an item without categories matches.
    filter.assign(nullptr);
    EXPECT_TRUE(filter.matches(nullptr));
}

} // namespace
