"""The cook's dash across the board after a win: a quick galop in F, piccolo and xylophone racing over oom-pah
pizzicato, clip-clop woodblocks and a "ta-da" at the finish line."""

from score import *  # noqa: F401,F403

LOOP = False
TAIL_BEATS = 5

CHART = "F | C7 | F | C7 | Bb | F | C7 | F"
TUNE = """
c5/e f5/e a5/e c6/e a5/e f5/e c5/e a4/e | bb4/e c5/e e5/e g5/e bb5/e g5/e e5/e c5/e |
a4/e c5/e f5/e a5/e c6/e a5/e f5/e a5/e | g5/e f5/e e5/e d5/e c5/e d5/e e5/e g5/e |
f5/e g5/e a5/e bb5/e d6/e bb5/e f5/e d5/e | c5/e f5/e a5/e c6/e f6/q c6/q | bb5/e a5/e g5/e f5/e e5/e g5/e c6/e e5/e |
f5/q c6/q f6/q r/q
"""


def build():
    song = Song(150, 4, seed=8)
    piccolo = song.part(PICCOLO, volume=80, pan=74, reverb=45)
    xylophone = song.part(XYLOPHONE, volume=78, pan=54, reverb=40)
    pizz = song.part(PIZZICATO, volume=96, pan=36, reverb=40)
    bass = song.part(TUBA, volume=96, pan=64, reverb=30)
    brass = song.part(BRASS, volume=56, pan=60, reverb=50)
    drums = song.drums(volume=84, reverb=35)

    piccolo.line(TUNE, 0, velocity=86, gate=0.75)
    xylophone.line(TUNE, 0, velocity=100, transpose=-12, gate=0.7)
    offbeats(pizz, CHART, 0, low=57, velocity=70, every=1.0, length_beats=0.3)
    oom(bass, CHART, 0, low=41, velocity=96)
    oom(bass, CHART, 2, low=41, velocity=84)
    brass.line("r/w | r/w | r/w | r/w | r/w | r/w | r/w | [f4 a4 c5]/q! [a4 c5 f5]/q! [c5 f5 a5]/q! r/q", 0, velocity=100)
    groove(drums, {WOODBLOCK_HIGH: (70, [0, 1, 2, 3]), WOODBLOCK_LOW: (62, [0.5, 1.5, 2.5, 3.5]),
                   KICK: (60, [0, 2])}, 7, 0)
    drums.hit(28, CRASH, 64)
    drums.hit(29, CRASH, 58)
    drums.hit(30, CRASH, 60)
    song.beats = 32
    return song
