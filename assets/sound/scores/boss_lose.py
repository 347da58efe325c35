"""Lost to the boss: a low, grumbling minor cadence for tuba and strings with timpani strokes, and the boss's
staccato chuckle on the bassoon before the last dark chord."""

from score import *  # noqa: F401,F403

LOOP = False
TAIL_BEATS = 5

CHORDS = "[d3 a3 d4 f4]/h [d3 bb3 d4 g4]/h | [c#3 a3 e4 g4]/w | [d3 a3 d4 f4]/w"


def build():
    song = Song(96, 4, seed=6)
    strings = song.part(STRINGS, volume=92, pan=50, reverb=60)
    tuba = song.part(TUBA, volume=100, pan=64, reverb=40)
    bassoon = song.part(BASSOON, volume=100, pan=72, reverb=45)
    timpani = song.part(TIMPANI, volume=100, pan=64, reverb=55)
    oboe = song.part(OBOE, volume=82, pan=40, reverb=55)

    strings.line(CHORDS, 0, velocity=76)
    tuba.line("d2/h bb1/h | a1/w | d1/w", 0, velocity=100)
    oboe.line("a4/h bb4/h | a4/q g4/q f4/q e4/q | d4/w", 0, velocity=80, gate=0.97)
    bassoon.line("r/w | r/h a3/t! g3/t e3/t c#3/t a2/t e2/t | r/w", 0, velocity=92, gate=0.55)
    for beat, velocity in ((0, 100), (2, 90), (4, 96), (8, 116)):
        timpani.note(beat, 1.0, pitch("d2") if beat != 4 else pitch("a1"), velocity, 1.0)
    song.beats = 12
    return song
