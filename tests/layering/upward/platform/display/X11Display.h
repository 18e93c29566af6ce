#pragma once
#include <X11/Xlib.h>
#include "platform/gdi/Gdi.h"
