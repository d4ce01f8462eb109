#include "locale/picture_converter.h"

#include <gtest/gtest.h>

#include "crt/utf.h"

namespace {

struct Case {
    const char16_t* icu;
    const char* picture;
};

TEST(PictureConverter, MapsIcuFieldsQuotesAndDropsWhatTheDeviceLacks) {
    const Case cases[] = {
        {u"M/d/yy", "M/d/yy"},
        {u"EEEE, MMMM d, y", "dddd, MMMM d, yyyy"},
        {u"EEE d LLL yyyy", "ddd d MMM yyyy"},
        {u"cccc d. LLLL y", "dddd d. MMMM yyyy"},
        {u"EEEE 'den' d. MMMM y", "dddd 'den' d. MMMM yyyy"},
        // Letters of ICU's quoted text must stay quoted: 'at' holds a t, which would be a marker.
        {u"h:mm a 'at' G", "h:mm tt 'at' gg"},
        {u"K:mm a, k 'o''clock'", "h:mm tt, H 'o''clock'"},
        {u"HH.mm.ss", "HH.mm.ss"},
        // No-break spaces (CLDR's before AM/PM) become plain ones.
        {u"h:mm:ss\u202Fa", "h:mm:ss tt"},
        {u"d\u00A0MMM", "d MMM"},
        // Fields without a picture go with the text that leads up to them.
        {u"HH:mm:ss zzzz", "HH:mm:ss"},
        {u"HH:mm:ss.SSS", "HH:mm:ss"},
        {u"z HH:mm", "HH:mm"},
        // Non-letters other than the quote need no quoting.
        {u"y\u5E74M\u6708d\u65E5", "yyyy\u5E74M\u6708d\u65E5"},
        {u"d/M ''yy", "d/M ''''yy"}, // a lone quote, as quoted text
    };
    for (const Case& c : cases)
        EXPECT_EQ(crt::toUtf8(dw::locale::pictureFromIcuPattern(c.icu)), c.picture) << crt::toUtf8(c.icu);
}

} // namespace
