#pragma once
// The stb TrueType rasteriser and rectangle packer as the font code sees
// them: included here only, always in the same order (the packer first, so
// that the rasteriser uses it rather than its own row packer), with the
// library's own warnings silenced. Private to the platform layer.

#include "platform/StbWarningsOff.h"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include "platform/StbWarningsOn.h"
