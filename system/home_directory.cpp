#include "system/home_directory.h"

char g_homeDirectory[MAX_PATH + 16];
