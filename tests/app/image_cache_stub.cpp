// Stands in for the image cache while its library is not part of the tree.
#include "graphics/image_cache.h"

void ReleaseImageCache() { }
