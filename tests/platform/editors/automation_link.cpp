// The automation interface, compiled into this test program: the editors' library sits below the
// host, and the tests drive the editors with the very calls scripts use.
#include "host/automation.cpp"
