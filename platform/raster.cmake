# raster targets (filled in by its owner)
