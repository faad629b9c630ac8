// The one home of the stb TrueType rasteriser and rectangle packer
// implementations (see TrueType.h).

#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/TrueType.h"
