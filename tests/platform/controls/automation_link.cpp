// The automation interface, compiled into this test program: the program links only the controls
// and the layers below them, and the tests drive the controls with the very calls scripts use.
#include "host/automation.cpp"
