"""The level-won jingle: a bright country fanfare in C, trumpet and flute up an arpeggio to a ringing chord, with
glockenspiel, strings and a timpani roll."""

from score import *  # noqa: F401,F403

LOOP = False
TAIL_BEATS = 5

TUNE = "g4/e c5/e e5/e g5/e c6/q. g5/e | a5/e c6/e a5/e f5/e g5/e b5/e d6/e b5/e | c6/w"
CHART = "C | F G | C"


def build():
    song = Song(120, 4, seed=3)
    trumpet = song.part(TRUMPET, volume=88, pan=60, reverb=50)
    flute = song.part(FLUTE, volume=84, pan=76, reverb=60)
    glock = song.part(GLOCKENSPIEL, volume=74, pan=90, reverb=70)
    strings = song.part(STRINGS, volume=80, pan=40, reverb=60)
    pizz = song.part(PIZZICATO, volume=84, pan=30, reverb=50)
    bass = song.part(ACOUSTIC_BASS, volume=100, pan=64, reverb=30)
    timpani = song.part(TIMPANI, volume=90, pan=64, reverb=50)
    drums = song.drums(volume=80, reverb=50)

    trumpet.line(TUNE, 0, velocity=100, gate=0.85)
    flute.line(TUNE, 0, velocity=80, transpose=12, gate=0.85)
    glock.line("r/w | r/w | c6/e e6/e g6/e c7/e~ c7/h", 0, velocity=76)
    held(strings, CHART, 0, low=55, velocity=70)
    strings.line("r/w | r/w | [c4 c5]/w", 0, velocity=70)
    offbeats(pizz, CHART, 0, low=60, velocity=70, every=1.0, length_beats=0.3)
    bass.line("c2/q g2/q c3/q g2/q | f2/q a2/q g2/q b2/q | c3/w", 0, velocity=100)
    for i in range(16):
        timpani.note(8 + i * 0.125, 0.125, pitch("c3"), 54 + i * 3, 1.0)
    timpani.note(10, 1.0, pitch("c3"), 110, 1.0)
    drums.hit(8, CRASH, 84)
    drums.hit(0, TRIANGLE, 60)
    song.beats = 12
    return song
