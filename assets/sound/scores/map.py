"""The title and map tune: a country waltz in G for accordion, with flute, guitar and bass; the village square on
a sunny morning. Forty bars of three at 150 bpm (48 s): A, A', B, A with the flute, and a turn that leads home."""

from score import *  # noqa: F401,F403

LOOP = True

CHART_A = "G | Em | C | D7 | G | Em | Am D7 | G"
CHART_A2 = "G | B7 | Em | G7 | C | G/D | D7 | G"
CHART_B = "C | Cm | G | E7 | Am | D7 | G | D7"
CHART_TURN = "Em | C | G | D | C | G/D | D7 | D7"

TUNE_A = """
b4/q d5/q g5/q | f#5/h e5/q | e5/q g5/q e5/q | d5/h. |
b4/q d5/q g5/q | b5/h g5/q | a5/q. g5/e f#5/q | g5/h r/q
"""
TUNE_A2 = """
d5/q g5/q b5/q | a5/h f#5/q | g5/q e5/q b4/q | d5/h f5/q |
e5/q. d5/e c5/q | b4/q d5/q g5/q | f#5/q e5/q c5/q | g5/h r/q
"""
TUNE_B = """
e5/q. d5/e e5/q | eb5/h c5/q | d5/q. c5/e b4/q | g#4/h b4/q |
c5/q. b4/e c5/q | a5/h f#5/q | g5/q d5/q b4/q | a4/h c5/q
"""
TUNE_A3 = """
b4/q d5/e e5/e g5/q | f#5/h e5/q | e5/q g5/e a5/e g5/q | d5/h. |
b4/q d5/e e5/e g5/q | b5/h g5/q | a5/q. g5/e f#5/q | g5/h r/q
"""
TUNE_TURN = """
b5/q a5/q g5/q | e5/h g5/q | d5/q b4/q g4/q | a4/h. |
e5/q c5/q e5/q | d5/q b4/q g4/q | f#4/q a4/q c5/q | d5/h c5/q
"""
# The flute's answers while the accordion holds its long notes.
FILL_A = """
r/h. | r/q b5/e a5/e g5/q | r/h. | r/q f#5/e g5/e a5/q |
r/h. | r/q d6/e c6/e b5/q | r/h. | r/q d5/e e5/e f#5/q
"""


def build():
    song = Song(150, 3, seed=5)
    accordion = song.part(ACCORDION, volume=100, pan=58, reverb=45)
    flute = song.part(FLUTE, volume=90, pan=78, reverb=60)
    guitar = song.part(NYLON_GUITAR, volume=82, pan=42, reverb=40)
    pizz = song.part(PIZZICATO, volume=70, pan=30, reverb=50)
    bass = song.part(ACOUSTIC_BASS, volume=104, pan=64, reverb=20)
    celesta = song.part(CELESTA, volume=60, pan=96, reverb=70)
    drums = song.drums(volume=70, reverb=40)

    sections = [(CHART_A, TUNE_A), (CHART_A2, TUNE_A2), (CHART_B, TUNE_B), (CHART_A, TUNE_A3),
                (CHART_TURN, TUNE_TURN)]
    beat = 0.0
    for number, (chart, tune) in enumerate(sections):
        if number == 2:
            flute.line(tune, beat, velocity=98, gate=0.95)
            held(accordion, chart, beat, low=55, velocity=52)
            arpeggio(celesta, chart, beat, low=72, velocity=50, step=0.5, shape=(0, 1, 2, 3, 2, 1))
        else:
            accordion.line(tune, beat, velocity=98, gate=0.9)
        if number == 1:
            flute.line(FILL_A, beat, velocity=80)
        if number == 3:
            flute.line(tune, beat, velocity=70, transpose=12, gate=0.85)
        if number == 4:
            flute.line(tune, beat, velocity=76, gate=0.9)
        waltz(guitar, chart, beat, low=55, velocity=64)
        if number >= 2:
            waltz(pizz, chart, beat, low=62, velocity=52)
        oom(bass, chart, beat, low=40, velocity=96)
        bar_count = 8
        if number in (1, 3):
            groove(drums, {TRIANGLE: (44, [0]), SHAKER: (34, [1, 2])}, bar_count, beat)
        elif number == 4:
            groove(drums, {TAMBOURINE: (40, [1, 2]), TRIANGLE: (40, [0])}, bar_count, beat)
        else:
            groove(drums, {SHAKER: (30, [1, 2])}, bar_count, beat)
        beat += 3 * bar_count

    song.beats = beat
    return song
