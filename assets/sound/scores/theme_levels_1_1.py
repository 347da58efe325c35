"""The level's tune: a bouncy kitchen-garden theme in F, marimba and flute over pizzicato, bass and brushes.
Form A A' B, 24 bars at 120 bpm (48 s); the last bar of B turns on C7 back into the first."""

from score import *  # noqa: F401,F403

LOOP = True

CHART_A = "F | C/E | Dm | Bb | F | C | Bb C | F"
CHART_A2 = "F | C/E | Dm | Bb | F | C | Bb C | F"
CHART_B = "Bb | F | Gm | C | Bb | F/A | Gm7 | C7"

TUNE_A = """
c5/e a4/e c5/e f5/e e5/q c5/q | d5/e c5/e bb4/e g4/e c5/h | a4/e f4/e a4/e d5/e c5/q a4/q | bb4/e a4/e g4/e f4/e g4/h |
c5/e a4/e c5/e f5/e a5/q g5/e f5/e | e5/e d5/e c5/e bb4/e c5/q e5/q | d5/e c5/e bb4/e d5/e c5/e bb4/e a4/e g4/e |
a4/e c5/e f5/q r/q c5/e d5/e
"""

TUNE_A2 = """
c5/e a4/e c5/e f5/e e5/q c5/q | d5/e c5/e bb4/e g4/e c5/h | a4/e f4/e a4/e d5/e c5/q a4/q | bb4/e a4/e g4/e f4/e g4/h |
c5/e a4/e c5/e f5/e a5/e g5/e f5/e a5/e | g5/q. e5/e c5/q g4/q | f5/e e5/e d5/e bb4/e e5/e d5/e c5/e e5/e |
f5/q c5/e a4/e f4/q r/q
"""

TUNE_B = """
d5/q. c5/e bb4/q d5/q | c5/h. a4/q | bb4/q. a4/e g4/q bb4/q | a4/h g4/h |
d5/q. e5/e f5/q d5/q | c5/q. d5/e c5/q a4/q | bb4/e c5/e d5/e bb4/e g5/q f5/e e5/e | e5/q g5/q e5/e d5/e c5/e bb4/e
"""

# Marimba answers under the flute in B.
ANSWER_B = """
r/h f5/e d5/e bb4/e f4/e | r/h c5/e a4/e f4/e c4/e | r/h d5/e bb4/e g4/e d4/e | r/h e5/e c5/e g4/e e4/e |
r/h f5/e d5/e bb4/e f4/e | r/h a4/e c5/e f5/e a5/e | g5/e f5/e d5/e bb4/e r/h | r/h r/h
"""


def build():
    song = Song(120, 4, seed=11)
    marimba = song.part(MARIMBA, volume=108, pan=52, reverb=40)
    flute = song.part(FLUTE, volume=92, pan=74, reverb=55)
    glock = song.part(GLOCKENSPIEL, volume=58, pan=84, reverb=60)
    pizz = song.part(PIZZICATO, volume=88, pan=40, reverb=45)
    bass = song.part(ACOUSTIC_BASS, volume=104, pan=64, reverb=20)
    accordion = song.part(ACCORDION, volume=52, pan=90, reverb=50)
    drums = song.drums(volume=78, reverb=30)

    beat = 0.0
    marimba.line(TUNE_A, beat, velocity=100)
    offbeats(pizz, CHART_A, beat, low=55, velocity=72, every=1.0, length_beats=0.35)
    bass_line(bass, CHART_A, beat, low=36)
    beat += 32

    marimba.line(TUNE_A2, beat, velocity=96)
    flute.line(TUNE_A2, beat, velocity=74, gate=0.85)
    glock.line(TUNE_A2, beat, velocity=52, transpose=12, gate=0.6)
    offbeats(pizz, CHART_A2, beat, low=55, velocity=72, every=1.0, length_beats=0.35)
    bass_line(bass, CHART_A2, beat, low=36)
    held(accordion, CHART_A2, beat, low=53, velocity=46)
    beat += 32

    flute.line(TUNE_B, beat, velocity=96, gate=0.95)
    marimba.line(ANSWER_B, beat, velocity=78)
    held(accordion, CHART_B, beat, low=53, velocity=58)
    offbeats(pizz, CHART_B, beat, low=55, velocity=64, every=2.0, length_beats=0.5, skip_first=False)
    bass_line(bass, CHART_B, beat, low=36)
    beat += 32

    light = {SIDE_STICK: (62, [1, 3]), SHAKER: (44, [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5]), KICK: (70, [0, 2])}
    full = dict(light)
    full[TAMBOURINE] = (46, [1.5, 3.5])
    groove(drums, light, 8, 0)
    groove(drums, full, 8, 32)
    groove(drums, {KICK: (64, [0]), SHAKER: (40, [0, 1, 2, 3]), SIDE_STICK: (50, [3]),
                   TRIANGLE: (40, [0])}, 8, 64)
    drums.hit(95, TAMBOURINE, 70)
    drums.hit(95.5, TAMBOURINE, 76)

    song.beats = beat
    return song
