# qc_drawing targets (filled in by its owner)
