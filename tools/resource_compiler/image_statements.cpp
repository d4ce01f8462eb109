// NAME ICON "file.png" and NAME BITMAP "file.png": the device's images are PNG files, kept as
// they are; the loaders decode them.
#include "script_parser.h"

namespace rc {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void readImage(StatementContext& c, const ResourceId* name, const Location& where, std::uint16_t type) {
    const Token& file = c.tokens.expectString("naming the image's PNG file");
    std::vector<std::uint8_t> bytes = c.readFile(file);
    if (bytes.size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        throw CompileError(file.where, file.text + " is not a PNG file");
    }
    c.add(ResourceId{true, type, {}}, *name, std::move(bytes), where);
}

const bool icon = registerStatement("ICON", [](StatementContext& c, const ResourceId* name,
                                               const Location& where) { readImage(c, name, where, kIcon); });
const bool bitmap =
    registerStatement("BITMAP", [](StatementContext& c, const ResourceId* name, const Location& where) {
        readImage(c, name, where, kBitmap);
    });

} // namespace
} // namespace rc
