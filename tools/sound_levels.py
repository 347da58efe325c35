"""Levels that every sound of the game is made to and checked against (dBFS; loudness as tools/sound_measure.py
measures it)."""

MUSIC_LOUDNESS_DB = -17.0
EFFECT_LOUDNESS_DB = -15.0
PEAK_CEILING_DB = -1.0
# What tools/check-sound lets pass.
LOUDNESS_SPREAD_DB = 3.0
PEAK_LIMIT_DB = -0.3
SILENCE_FLOOR_DB = -40.0
MIN_LOOP_SECONDS = 45.0
MUSIC_KBPS = 112
EFFECT_KBPS = 96
