# qc_settings targets (filled in by its owner)
