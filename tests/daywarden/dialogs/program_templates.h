// The program's dialog templates read from its own resource script (res/dialogs.rc), for the test
// program: the platform's resource compiler does not read DIALOG statements yet, so the fixture
// builds the templates from the script's CONTROL lines and registers them as the dialogs'
// resources. It reads the subset the script uses: DIALOG x, y, cx, cy with STYLE, CAPTION and
// FONT, and CONTROL text, id, class, style, x, y, cx, cy (text a string or a resource number).
#pragma once

#include <string>
#include <vector>

#include "user/dialog_template.h"

struct ProgramTemplate {
    WORD id;
    user::DialogTemplateBuilder builder;
};

// Empty, with `error` set, when the script cannot be read.
std::vector<ProgramTemplate> readProgramTemplates(std::string& error);
