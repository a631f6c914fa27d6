// Stands in for the image cache's release while the cache is not part of
// the build; there is nothing to release then.
#include "graphics/image_cache.h"

void ReleaseImageCache() { }
