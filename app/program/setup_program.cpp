// _QUENDEL.EXE: the one application object. The framework's start-up constructs nothing
// else; it runs InitInstance, the message loop and ExitInstance of this object.
#include "app/setup_app.h"

SetupApp theApp;
