// The framework's core: strings, runtime classes, collections, exceptions, files and
// times. Everything here works without windows.
#pragma once

#include "platform/framework/object.h"
#include "platform/framework/cstring.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/collections.h"
#include "platform/framework/ctime.h"
#include "platform/framework/file.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/substring.h"
#include "platform/framework/module.h"
