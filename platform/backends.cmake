# backends targets (filled in by its owner)
