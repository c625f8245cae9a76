// Zelvon's resources: string table, menus, accelerators, tool bar, images,
// dialog templates and version information.
#pragma once

#include "Resources.h"

const ResourceSet& ZelvonResources();

// The pictures, drawn by the program itself.
QImage ToolBarBitmap();     // bitmap 128: eight 16 x 15 images side by side
QIcon MainFrameIcon();      // icon 128
QIcon DocumentIcon();       // icon 129
