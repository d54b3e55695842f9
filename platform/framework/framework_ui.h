// The window side of the application framework: the application object, windows,
// dialogs, controls, message maps, data exchange and the GDI wrappers.
#pragma once

#include "platform/framework/bitmap_button.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/controls.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dc.h"
#include "platform/framework/dialog.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"
#include "platform/framework/message_map.h"
#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"
#include "platform/framework/wnd_class.h"
