#include "objstore/store_location.h"

namespace objstore {

std::filesystem::path defaultStorePath() {
    return {};
}

} // namespace objstore
