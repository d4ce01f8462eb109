/*
 * Unpacks a show-day request from a copied block in steps: tag and size first, then the fixed
 * header, then the rest as report text, all copied out of the sender's block.
 */
#include "app/show_day_request.h"

#include <cstring>

UINT showDayMessage() {
    static const UINT message = RegisterWindowMessageW(SHOWDAYMESSAGE);
    return message;
}

std::optional<ShowDayRequest> readShowDayRequest(const COPYDATASTRUCT* data) {
    if (data == nullptr || data->dwData != showDayMessage() || data->lpData == nullptr ||
        data->cbData < sizeof(SHOWDAYDATA)) {
        return std::nullopt;
    }
    SHOWDAYDATA header{};
    std::memcpy(&header, data->lpData, sizeof header);
    if (header.cbSize != sizeof header) {
        return std::nullopt;
    }
    ShowDayRequest request;
    const SYSTEMTIME& day = header.stDay;
    // Year 0 means no day was given; the request still stands for its report.
    if (day.wYear != 0) {
        if (day.wMonth < 1 || day.wMonth > 12 || day.wDay < 1 || day.wDay > 31) {
            return std::nullopt;
        }
        request.day = day;
    }
    const auto* text = static_cast<const unsigned char*>(data->lpData) + sizeof header;
    // The division drops an odd last byte: 7 bytes of text give 3 characters.
    std::size_t units = (data->cbData - sizeof header) / sizeof(WCHAR);
    request.report.resize(units);
    std::memcpy(request.report.data(), text, units * sizeof(WCHAR));
    return request;
}
