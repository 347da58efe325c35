"""The level-lost jingle: a wistful, slightly comic fall in C minor, clarinet and bassoon sighing down in semitones
over pizzicato, ending on a soft low chord."""

from score import *  # noqa: F401,F403

LOOP = False
TAIL_BEATS = 4

TUNE = "g4/q. f#4/e f4/q. e4/e | eb4/h d4/q. b3/e | c4/w"


def build():
    song = Song(100, 4, seed=4)
    clarinet = song.part(CLARINET, volume=96, pan=58, reverb=55)
    bassoon = song.part(BASSOON, volume=92, pan=70, reverb=50)
    pizz = song.part(PIZZICATO, volume=80, pan=36, reverb=50)
    strings = song.part(SLOW_STRINGS, volume=70, pan=50, reverb=60)
    bass = song.part(CONTRABASS, volume=92, pan=64, reverb=40)
    celesta = song.part(CELESTA, volume=60, pan=90, reverb=70)

    clarinet.line(TUNE, 0, velocity=92, gate=0.95)
    bassoon.line(TUNE, 0, velocity=80, transpose=-12, gate=0.95)
    pizz.line("r/q [eb4 g4]/q r/q [d4 f4 ab4]/q | r/q [c4 eb4 g4]/q r/q [d4 f4 b4]/q | [c4 eb4 g4]/q r/h.", 0,
              velocity=68)
    strings.line("[c4 eb4]/w | [c4 f4 ab4]/h [b3 d4 f4]/h | [g3 c4 eb4]/w", 0, velocity=58)
    bass.line("c3/h ab2/h | f2/h g2/h | c2/w", 0, velocity=90)
    celesta.line("r/w | r/w | r/q g5/q? eb5/q? c5/q?", 0, velocity=52)
    song.beats = 12
    return song
