#include "app/program.h"

namespace {

// Members are built in this order and destroyed in the reverse: settings first, then the session.
struct ProgramObjects {
    PimSession session{settings};
    AppSettings settings;
};

ProgramObjects objects;

} // namespace

AppSettings& appSettings() {
    return objects.settings;
}

PimSession& pimSession() {
    return objects.session;
}
