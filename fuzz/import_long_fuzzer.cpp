// The readers on inputs that are large because one part of them is repeated: a value, parameters,
// folded lines, lines or items many times over, built from the fuzzer's short input. Each run is
// given a few seconds (fuzz/run), so a reader whose work grows faster than its input (one more
// pass over a long line for each piece of it) fails here as a timeout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "poom/calendar_import.h"

namespace {

// About this many bytes of repeated text per input: large enough that a quadratic path takes far
// longer than the time limit, small enough that a linear one takes well under a second.
constexpr std::size_t targetSize = 12 * 1024 * 1024;

std::string repeated(std::string_view piece, std::size_t size) {
    if (piece.empty())
        piece = "a";
    std::string out;
    out.reserve(size + piece.size());
    while (out.size() < size)
        out += piece;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const poom::TimeZonePolicy policy = *poom::TimeZonePolicy::named("Europe/Berlin");
    if (size < 1)
        return 0;
    const unsigned mode = data[0] % 6;
    std::string_view piece(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string head =
        mode == 5 ? "BEGIN:VCARD\r\nVERSION:3.0\r\n" : "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    std::string text = head;
    switch (mode) {
    case 0: // one long value
        text += "BEGIN:VEVENT\r\nDTSTART:20240605T100000\r\nSUMMARY:" + repeated(piece, targetSize) +
                "\r\nEND:VEVENT\r\n";
        break;
    case 1: // one line of many parameters
        text += "BEGIN:VEVENT\r\nDTSTART:20240605T100000\r\nSUMMARY" +
                repeated(";X-P=" + std::string(piece.substr(0, 16)), targetSize / 4) + ":x\r\nEND:VEVENT\r\n";
        break;
    case 2: // one value folded into many short lines
        text += "BEGIN:VEVENT\r\nDTSTART:20240605T100000\r\nDESCRIPTION:" +
                repeated(std::string(piece.substr(0, 60)) + "\r\n ", targetSize) + "\r\nEND:VEVENT\r\n";
        break;
    case 3: // many lines in one item
        text += "BEGIN:VEVENT\r\nDTSTART:20240605T100000\r\n" +
                repeated(std::string(piece.substr(0, 60)) + "\r\n", targetSize / 4) + "END:VEVENT\r\n";
        break;
    case 4: // many items
        text += repeated("BEGIN:VEVENT\r\nDTSTART:20240605T100000\r\nSUMMARY:" +
                             std::string(piece.substr(0, 40)) + "\r\nEND:VEVENT\r\n",
                         targetSize / 16);
        break;
    case 5: // a contact with one long field
        text += "FN:" + repeated(piece, targetSize) + "\r\n";
        break;
    }
    text += mode == 5 ? "END:VCARD\r\n" : "END:VCALENDAR\r\n";
    poom::parseCalendar(text, policy);
    return 0;
}
