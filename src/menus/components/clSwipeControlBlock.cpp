#include "menus/components/clSwipeControlBlock.h"
