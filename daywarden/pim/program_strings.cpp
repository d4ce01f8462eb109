/*
 * Maps string numbers to literals, which last as long as the program, so callers may keep the
 * pointer and must not free it.
 */
#include "pim/program_strings.h"

const WCHAR* programString(UINT id) {
    switch (id) {
    case IDS_APP_TITLE:
        return u"Daywarden";
    case IDS_MULTI_DAY:
        return u"M-day";
    case IDS_DELETE_APPOINTMENT:
        return u"The appointment will be permanently deleted. Continue?";
    case IDS_DELETE_SERIES:
        return u"Delete all appointments in the recurring series?";
    default:
        return u"";
    }
}
