"""The bonus rush at the end of a level: a breathless harvest reel in D, fiddle and banjo running over accordion,
bass and a driving kit. Thirty-two bars at 150 bpm (51.2 s): A twice, then B and B', whose A7 falls back into A."""

from score import *  # noqa: F401,F403

LOOP = True

CHART_A = "D | D | G | A | D | Bm | G A | D"
CHART_B = "G | D | A | D | G | D | Em A | D"
CHART_B2 = "G | D | Bm | F#m | G | D | Em | A7"

TUNE_A = """
d5/e f#5/e a5/e f#5/e d5/e f#5/e a5/e d6/e | c#6/e a5/e b5/e a5/e f#5/e a5/e d5/e f#5/e |
g5/e b5/e d6/e b5/e g5/e b5/e a5/e g5/e | e5/e a5/e c#6/e a5/e e5/q c#5/q |
d5/e f#5/e a5/e f#5/e d6/e a5/e f#5/e a5/e | b5/e f#5/e d5/e f#5/e b5/q a5/q |
g5/e f#5/e e5/e d5/e c#5/e e5/e a5/e g5/e | f#5/q d5/q d5/e! f#5/e a5/q
"""
TUNE_A2 = TUNE_A.replace("f#5/q d5/q d5/e! f#5/e a5/q", "d6/q a5/q d5/h")
TUNE_B = """
b5/q. a5/e g5/q b5/q | a5/h f#5/h | e5/q. f#5/e g5/q e5/q | f#5/h d5/h |
b5/q. c#6/e d6/q b5/q | a5/q f#5/q d5/q f#5/q | g5/q e5/q c#5/q e5/q | d5/h r/h
"""
TUNE_B2 = """
d6/q. c#6/e b5/q d6/q | a5/h f#5/h | b5/q. a5/e f#5/q d5/q | c#5/h f#5/h |
g5/e a5/e b5/e g5/e d6/q b5/q | a5/e f#5/e d5/e f#5/e a5/q d6/q |
b5/e g5/e e5/e g5/e b5/e g5/e e5/e g5/e | c#6/e a5/e e5/e a5/e g5/e e5/e c#5/e a4/e
"""


def build():
    song = Song(150, 4, seed=23)
    fiddle = song.part(FIDDLE, volume=96, pan=70, reverb=35)
    banjo = song.part(BANJO, volume=78, pan=38, reverb=30)
    accordion = song.part(ACCORDION, volume=84, pan=86, reverb=40)
    xylophone = song.part(XYLOPHONE, volume=70, pan=50, reverb=45)
    bass = song.part(ACOUSTIC_BASS, volume=108, pan=64, reverb=15)
    horns = song.part(FRENCH_HORN, volume=70, pan=60, reverb=50)
    drums = song.drums(volume=86, reverb=25)

    kit = {KICK: (84, [0, 2]), SNARE: (58, [1, 3]), CLOSED_HAT: (50, [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5]),
           TAMBOURINE: (40, [1.5, 3.5])}
    driving = dict(kit)
    driving[TAMBOURINE] = (44, [i * 0.5 for i in range(8)])
    beat = 0.0
    for tune in (TUNE_A, TUNE_A2):
        fiddle.line(tune, beat, velocity=100, gate=0.8)
        arpeggio(banjo, CHART_A, beat, low=62, velocity=70, step=0.5, shape=(0, 2, 1, 3, 0, 2, 1, 3))
        offbeats(accordion, CHART_A, beat, low=57, velocity=66, every=1.0, length_beats=0.3)
        bass_line(bass, CHART_A, beat, low=38, velocity=100)
        groove(drums, kit, 8, beat)
        beat += 32
    drums.hit(0, CRASH, 70)

    fiddle.line(TUNE_B, beat, velocity=104, gate=0.95)
    accordion.line(TUNE_B, beat, velocity=70, transpose=-12, gate=0.95)
    held(horns, CHART_B, beat, low=55, velocity=58)
    offbeats(banjo, CHART_B, beat, low=62, velocity=68, every=0.5, length_beats=0.25, skip_first=False)
    bass_line(bass, CHART_B, beat, low=38, velocity=100)
    groove(drums, kit, 8, beat)
    drums.hit(beat, CRASH, 76)
    beat += 32

    fiddle.line(TUNE_B2, beat, velocity=106, gate=0.85)
    xylophone.line(TUNE_B2, beat, velocity=80, gate=0.6)
    held(horns, CHART_B2, beat, low=55, velocity=62)
    offbeats(accordion, CHART_B2, beat, low=57, velocity=68, every=1.0, length_beats=0.3)
    arpeggio(banjo, CHART_B2, beat, low=62, velocity=64, step=0.5, shape=(0, 2, 1, 3))
    bass_line(bass, CHART_B2, beat, low=38, velocity=100)
    groove(drums, driving, 8, beat)
    drums.hit(beat, CRASH, 80)
    for i, key in enumerate((HIGH_TOM, HIGH_TOM, MID_TOM, MID_TOM, LOW_TOM, LOW_TOM, SNARE, SNARE)):
        drums.hit(beat + 30 + i * 0.25, key, 70 + i * 3)
    beat += 32

    song.beats = beat
    return song
