# registry targets (filled in by its owner)
