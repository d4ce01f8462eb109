/*
 * Reads the shell's value through a key that is opened, not created; a missing key or value counts
 * as off.
 */
#include "clear_type.h"

#include "reg_key.h"

bool isClearTypeOn() {
    RegKey key;
    if (key.open(HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell") != ERROR_SUCCESS)
        return false;
    return key.readDword(u"ClearType", 0) == 1;
}
