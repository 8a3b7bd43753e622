"""The parts of scripts/slips.py: reading the code, the slips it allows, the tests that reach it,
planting and putting back."""
