"""The game's sound effects, each a recipe of layers mixed together: SoX syntheses (`Sox`: the arguments of a
`sox -n` run), short phrases in the scores' note language played by FluidSynth (`Notes`), and cartoon vegetable
voices (`voice`: a sawtooth whose pitch glides, shaped into a vowel by its formants).

tools/render-sound renders them and brings each to the effects' loudness, so the levels here only set the balance
of the layers within one effect."""

import shlex

import score

RATE = 44100


class Sox:
    """A SoX synthesis: the effects after `sox -n out.wav`, starting `at` seconds into the sound."""

    def __init__(self, chain, at=0.0):
        self.chain = chain
        self.at = at

    def render(self, wav, stem, synthesize, run):
        pad = ["pad", f"{self.at}"] if self.at else []
        run(["sox", "-n", "-r", RATE, "-c", "1", "-e", "floating-point", "-b", "32", wav] + shlex.split(self.chain)
            + pad)


class Notes:
    """A phrase in the note language for one General MIDI instrument (or the drum kit, `program` None)."""

    def __init__(self, program, line, bpm=240, at=0.0, velocity=100, transpose=0, gate=0.9, post=""):
        self.program = program
        self.text = line
        self.bpm = bpm
        self.at = at
        self.velocity = velocity
        self.transpose = transpose
        self.gate = gate
        self.post = post

    def render(self, wav, stem, synthesize, run):
        song = score.Song(self.bpm, 4, seed=len(self.text))
        song.strict_bars = False
        part = song.drums(reverb=30) if self.program is None else song.part(self.program, reverb=35)
        song.beats = part.line(self.text, 0.0, velocity=self.velocity, gate=self.gate, transpose=self.transpose)
        raw = stem.with_suffix(".notes.wav")
        synthesize(song, stem.with_suffix(".mid"), raw, passes=1, tail_beats=4 * self.bpm / 120)
        pad = ["pad", f"{self.at}"] if self.at else []
        run(["sox", raw, "-e", "floating-point", "-b", "32", wav, "remix", "-"] + shlex.split(self.post) + pad)


class Effect:
    def __init__(self, *layers, post=""):
        self.layers = layers
        self.post = shlex.split(post)


# Formants of the vowels, a little above an adult's, for small round vegetables.
VOWELS = {"a": (900, 1450, 2800), "e": (600, 2100, 2900), "i": (380, 2600, 3300), "o": (620, 1000, 2700),
          "u": (420, 950, 2600), "ae": (760, 1900, 2750)}


def voice(vowel, start_hz, end_hz, seconds, at=0.0, attack=0.02, release=0.08, breathy=False):
    """One sung syllable: the pitch glides from `start_hz` to `end_hz`, exponentially."""
    f1, f2, f3 = VOWELS[vowel]
    source = f"synth {seconds} sawtooth {start_hz}/{end_hz}"
    if breathy:
        source += f" synth {seconds} pinknoise mix"
    chain = (f"{source} gain -26 equalizer {f1} 1.3q +18 equalizer {f2} 1.8q +14 equalizer {f3} 2.5q +8 "
             f"lowpass 4500 highpass 160 tremolo 7 18 fade h {attack} {seconds} {release} gain -n -4")
    return Sox(chain, at)


def tone(kind, start, end, seconds, at=0.0, fade_in=0.003, fade_out=None, extra="", level=-4):
    """A plain synthesised tone, swept from `start` to `end` (Hz or note names)."""
    fade_out = _fade_out(seconds, fade_in, 0.7 if fade_out is None else fade_out / seconds)
    sweep = f"{start}" if start == end else f"{start}/{end}"
    return Sox(f"synth {seconds} {kind} {sweep} {extra} fade q {fade_in} {seconds} {fade_out} gain -n {level}", at)


def noise(colour, seconds, filters, at=0.0, fade_in=0.005, fade_out=None, level=-4):
    fade_out = _fade_out(seconds, fade_in, 0.8 if fade_out is None else fade_out / seconds)
    return Sox(f"synth {seconds} {colour} {filters} fade q {fade_in} {seconds} {fade_out} gain -n {level}", at)


def _fade_out(seconds, fade_in, share):
    """A fade-out of `share` of the sound that leaves room for the fade-in."""
    return round(min(seconds * share, seconds - fade_in), 4)


def boom(seconds=0.7, at=0.0, low=120, end=40, level=-2):
    """A round low thump with a noisy body: the heart of every blast."""
    return Effect(tone("sine", low, end, seconds, at, fade_out=seconds * 0.9, level=level),
                  noise("brownnoise", seconds, "lowpass 500 lowpass 400", at, fade_out=seconds * 0.95, level=level - 3))


def layers(*effects):
    out = []
    for effect in effects:
        out.extend(effect.layers if isinstance(effect, Effect) else [effect])
    return out


# The cascade's line sounds rise step by step up the scale, one step for each link of the chain.
UPLINE_STEPS = {1: 0, 2: 2, 3: 4, 4: 5, 5: 7}


def upline(step):
    shift = UPLINE_STEPS[step]
    return Effect(
        Notes(score.MARIMBA, "c5/s e5/s g5/s c6/e.", bpm=300, transpose=shift, velocity=104),
        Notes(score.GLOCKENSPIEL, "r/s r/s g6/s c7/e.", bpm=300, transpose=shift, velocity=80 + 4 * step),
        tone("sine", 523.25 * 2 ** (shift / 12), 1046.5 * 2 ** (shift / 12), 0.16, level=-14),
        post="reverb 25")


def wrong(low, high, kind, seconds):
    """A soft "nuh-uh" for a swap that makes no line: two falling notes."""
    return Effect(tone(kind, high, high * 0.94, seconds, extra="lowpass 1800", level=-6),
                  tone(kind, low, low * 0.94, seconds * 1.3, at=seconds * 0.95, extra="lowpass 1500", level=-6),
                  post="reverb 15")


EFFECTS = {
    # Interface.
    # A high woodblock (drum key e5) with a short sine tick on top.
    "click": Effect(Notes(None, "e5/s", velocity=96), tone("sine", 1800, 1200, 0.035, fade_out=0.03, level=-8)),
    "window_show": Effect(noise("pinknoise", 0.28, "bandpass 1400 0.8q", fade_in=0.2, fade_out=0.08, level=-8),
                          tone("sine", 320, 760, 0.22, fade_in=0.05, fade_out=0.1, level=-6),
                          Notes(score.MARIMBA, "g5/s", at=0.2, velocity=90), post="reverb 20"),
    "window_hide": Effect(noise("pinknoise", 0.24, "bandpass 1100 0.8q", fade_in=0.02, fade_out=0.2, level=-8),
                          tone("sine", 700, 300, 0.22, fade_in=0.01, fade_out=0.18, level=-6),
                          Notes(score.MARIMBA, "c5/s", velocity=70), post="reverb 20"),
    "select_boost": Effect(Notes(score.MARIMBA, "g5/s c6/e", bpm=300, velocity=100),
                           tone("triangle", 600, 1200, 0.12, level=-10), post="reverb 20"),
    "get_boost": Effect(Notes(score.MARIMBA, "c5/s e5/s g5/s c6/s e6/s g6/q", bpm=300, velocity=100),
                        Notes(score.GLOCKENSPIEL, "r/s r/s r/s r/s [c7 e7]/h", bpm=300, velocity=90),
                        Notes(score.PIZZICATO, "[c4 g4 c5]/q", bpm=300, at=0.25, velocity=90), post="reverb 40"),

    # Swaps and lines.
    "change": Effect(noise("pinknoise", 0.16, "bandpass 2200 1q", fade_in=0.06, fade_out=0.09, level=-6),
                     tone("sine", 420, 620, 0.1, fade_in=0.01, fade_out=0.08, level=-9),
                     tone("sine", 620, 420, 0.1, at=0.07, fade_in=0.01, fade_out=0.08, level=-10)),
    "upline1": upline(1),
    "upline2": upline(2),
    "upline3": upline(3),
    "upline4": upline(4),
    "upline5": upline(5),
    "wrong_01": wrong(330, 392, "triangle", 0.11),
    "wrong_02": wrong(294, 370, "square", 0.1),
    "wrong_03": Effect(voice("u", 300, 260, 0.14), voice("o", 290, 220, 0.2, at=0.16)),
    "wrong_04": Effect(Notes(score.MARIMBA, "e4/s c4/e", bpm=240, velocity=100),
                       tone("sine", 200, 150, 0.25, at=0.05, level=-10)),

    # Vegetables' voices: cheers for a line, wonder for a cascade, sighs.
    "veg_voice_joy_01": Effect(voice("i", 520, 560, 0.1), voice("i", 600, 900, 0.32, at=0.14)),
    "veg_voice_joy_02": Effect(voice("a", 440, 520, 0.16), voice("u", 560, 820, 0.36, at=0.17)),
    "veg_voice_joy_03": Effect(voice("e", 600, 760, 0.34, release=0.12)),
    "veg_voice_surp_01": Effect(voice("o", 420, 700, 0.42, attack=0.04, release=0.15)),
    "veg_voice_surp_02": Effect(voice("u", 380, 620, 0.2), voice("a", 640, 520, 0.3, at=0.18)),
    "veg_voice_surp_03": Effect(voice("u", 460, 760, 0.25), voice("o", 780, 560, 0.35, at=0.24, release=0.15)),
    "veg_voice_sad_01": Effect(voice("a", 460, 300, 0.55, attack=0.05, release=0.25, breathy=True)),
    "veg_voice_sad_02": Effect(voice("o", 420, 380, 0.2), voice("u", 360, 250, 0.4, at=0.22, release=0.2)),

    # Goals.
    "get_veg": Effect(Notes(score.CELESTA, "e6/s a6/e", bpm=240, velocity=100),
                      Notes(score.MARIMBA, "a5/e", bpm=240, at=0.06, velocity=80), post="reverb 35"),
    "get_veg_all": Effect(Notes(score.CELESTA, "a5/s c#6/s e6/s a6/s c#7/q", bpm=300, velocity=100),
                          Notes(score.GLOCKENSPIEL, "r/s r/s r/s r/s [a6 e7]/h", bpm=300, velocity=84),
                          post="reverb 45"),
    "basket_done": Effect(tone("sine", 180, 90, 0.16, level=-4),
                          noise("brownnoise", 0.1, "bandpass 700 1q", level=-8),
                          Notes(score.GLOCKENSPIEL, "g6/s c7/e", bpm=240, at=0.1, velocity=96), post="reverb 30"),
    "get_bonus": Effect(tone("sine", 700, 1400, 0.09, level=-6), tone("sine", 950, 1900, 0.09, at=0.08, level=-6),
                        tone("sine", 1250, 2500, 0.12, at=0.16, level=-7), post="reverb 30"),
    "star_get": Effect(Notes(score.GLOCKENSPIEL, "e6/s g6/s c7/e", bpm=240, velocity=100),
                       tone("sine", 2000, 4200, 0.5, at=0.12, extra="tremolo 24 70", level=-16), post="reverb 50"),
    "star_get_boss": Effect(Notes(score.CELESTA, "c7/s", bpm=240, velocity=100),
                            tone("square", 1568, 1568, 0.05, extra="lowpass 3000", level=-14),
                            post="fade q 0 0.3 0.2"),
    "star_get_window": Effect(noise("pinknoise", 0.3, "highpass 2500", fade_in=0.2, fade_out=0.1, level=-14),
                              Notes(score.GLOCKENSPIEL, "g6/s c7/s e7/e", bpm=240, at=0.12, velocity=104),
                              Notes(score.MARIMBA, "[c5 g5]/e", bpm=240, at=0.12, velocity=90), post="reverb 45"),
    "boss_win": Effect(Notes(score.TRUMPET, "g4/t c5/t e5/t g5/h", bpm=160, velocity=104),
                       Notes(score.BRASS, "r/q [c4 e4 g4]/h", bpm=160, velocity=96),
                       Notes(score.TIMPANI, "c3/t c3/t g2/t c3/h", bpm=160, velocity=110),
                       Notes(None, "r/q c#3/h", bpm=160, velocity=100),
                       post="reverb 40"),
    "start_megaharvester": Effect(
        noise("pinknoise", 0.7, "bandpass 900 0.5q", fade_in=0.6, fade_out=0.1, level=-10),
        Notes(score.BRASS, "d4/s f#4/s a4/s [d5 f#5 a5]/h", bpm=200, at=0.45, velocity=106),
        Notes(score.FIDDLE, "a5/s d6/s f#6/s a6/h", bpm=200, at=0.45, velocity=96),
        Notes(None, "r/s r/s r/s c#3/h", bpm=200, at=0.45, velocity=100), post="reverb 40"),

    # Transforms into special pieces.
    "get_super": Effect(tone("sine", 500, 2000, 0.4, extra="tremolo 18 60", level=-8),
                        Notes(score.CELESTA, "r/s c6/s e6/s g6/s c7/e", bpm=300, velocity=96),
                        noise("whitenoise", 0.45, "highpass 5000", fade_in=0.2, fade_out=0.25, level=-18),
                        post="reverb 45"),
    "get_hoc": Effect(tone("square", 220, 880, 0.18, extra="lowpass 2500", level=-10),
                      tone("square", 440, 1760, 0.12, at=0.16, extra="lowpass 3500", level=-12),
                      Notes(score.XYLOPHONE, "r/e g5/s c6/e", bpm=240, velocity=100), post="reverb 20"),

    # Specials firing.
    "use_t_bomb": Effect(*layers(boom(0.6)), noise("whitenoise", 0.45, "bandpass 2500 0.7q", fade_in=0.01, level=-8),
                         post="reverb 30"),
    "use_l_bomb": Effect(*layers(boom(0.5, low=160)), tone("sawtooth", 2400, 300, 0.35, extra="lowpass 3000",
                                                           level=-12),
                         noise("whitenoise", 0.35, "bandpass 3200 1q", fade_in=0.005, level=-9), post="reverb 30"),
    "use_watermelon_1": Effect(noise("pinknoise", 0.8, "bandpass 800 1.2q", fade_in=0.7, fade_out=0.08, level=-6),
                               tone("sine", 120, 600, 0.8, fade_in=0.6, fade_out=0.1, level=-8)),
    "use_watermelon_2": Effect(*layers(boom(1.0, low=100, end=30)),
                               noise("pinknoise", 0.6, "lowpass 2500", fade_in=0.005, level=-6),
                               Sox("synth 0.25 pinknoise bandpass 1800 2q tremolo 30 90 fade q 0.005 0.25 0.2 gain -n -10",
                                   at=0.05), post="reverb 35"),
    "use_melon": Effect(tone("sawtooth", 1800, 200, 0.35, extra="tremolo 60 80 lowpass 4000", level=-8),
                        noise("whitenoise", 0.5, "highpass 1500 tremolo 40 90", fade_in=0.003, level=-10),
                        *layers(boom(0.5, at=0.05, low=90)), post="reverb 35"),
    "use_pepper": Effect(noise("brownnoise", 0.9, "highpass 200 bandpass 1200 0.6q", fade_in=0.15, level=-6),
                         Sox("synth 0.9 whitenoise highpass 3000 tremolo 13 100 fade q 0.05 0.9 0.6 gain -n -14"),
                         tone("sawtooth", 160, 90, 0.6, extra="lowpass 600", level=-10)),
    "use_tomato": Effect(*layers(boom(0.8, low=90)), noise("pinknoise", 0.9, "lowpass 1200", fade_in=0.1, level=-8),
                         Sox("synth 0.18 pinknoise bandpass 1500 2q fade q 0.005 0.18 0.15 gain -n -8"),
                         post="reverb 40"),
    "use_pumpkin": Effect(tone("sine", 140, 100, 0.3, level=-6),
                          Notes(score.CELESTA, "g5/s b5/s d6/s g6/s b6/e", bpm=300, at=0.1, velocity=96),
                          tone("sine", 800, 1600, 0.5, at=0.1, extra="tremolo 12 50", level=-16), post="reverb 50"),
    "use_aubergine": Effect(Sox("synth 1.0 whitenoise bandpass 3000 1q tremolo 23 100 fade q 0.01 1.0 0.7 gain -n -8"),
                            tone("sawtooth", 900, 110, 0.9, extra="tremolo 31 90 lowpass 3000", level=-9),
                            *layers(boom(0.6, at=0.3, low=80)), post="reverb 40"),

    # Boosters.
    "moves": Effect(Notes(score.XYLOPHONE, "c5/s d5/s e5/s g5/s c6/e", bpm=300, velocity=100),
                    Notes(score.PIZZICATO, "r/e. [c4 g4]/e", bpm=300, velocity=80), post="reverb 30"),
    "bonus_boost": Effect(noise("pinknoise", 1.0, "lowpass 1200", fade_in=0.5, fade_out=0.5, level=-8),
                          Notes(score.CELESTA, "e5/e g5/e b5/e e6/q", bpm=240, at=0.25, velocity=90),
                          post="reverb 50"),
    "bonus_boost_1": Effect(noise("brownnoise", 1.6, "lowpass 300 lowpass 250 tremolo 6 60", fade_in=0.02,
                                  fade_out=1.4, level=-3),
                            noise("whitenoise", 0.15, "bandpass 2200 0.5q", fade_in=0.001, fade_out=0.12, level=-8),
                            post="reverb 50"),
    "bonus_boost_2": Effect(tone("sine", 900, 1900, 0.06, fade_in=0.001, fade_out=0.05, level=-5),
                            tone("sine", 500, 800, 0.08, at=0.05, fade_out=0.07, level=-10), post="reverb 40"),
    "shovel": Effect(noise("whitenoise", 0.22, "bandpass 3500 1.5q", fade_in=0.08, fade_out=0.1, level=-8),
                     tone("square", 1900, 1700, 0.08, at=0.2, extra="lowpass 5000", level=-14),
                     *layers(boom(0.25, at=0.22, low=200, end=80, level=-4)),
                     noise("brownnoise", 0.3, "lowpass 900", at=0.22, level=-9)),
    "locust": Effect(Sox("synth 1.1 sawtooth 190 synth 1.1 sawtooth mix 203 synth 1.1 sawtooth mix 215 tremolo 28 80 bandpass 1400 0.7q "
                         "fade q 0.25 1.1 0.4 gain -n -6"),
                     Sox("synth 1.1 square 330/290 tremolo 35 90 lowpass 2000 fade q 0.3 1.1 0.5 gain -n -14")),
    "chabby": Effect(voice("i", 560, 720, 0.14, breathy=True),
                     voice("a", 760, 560, 0.3, at=0.12, breathy=True),
                     voice("u", 540, 430, 0.18, at=0.38, breathy=True, release=0.12)),

    # Blockers and creatures.
    "trans_leaves": Effect(Sox("synth 0.35 pinknoise bandpass 3200 1q tremolo 37 100 fade q 0.01 0.35 0.25 "
                               "gain -n -6"),
                           Sox("synth 0.3 brownnoise bandpass 900 1q tremolo 19 100 fade q 0.01 0.3 0.2 gain -n -9")),
    "trans_flow_01": Effect(Notes(score.HARP, "g5/s c6/e", bpm=240, velocity=96), post="reverb 40"),
    "trans_flow_02": Effect(Notes(score.HARP, "e5/s g5/s c6/s e6/e", bpm=240, velocity=100), post="reverb 40"),
    "trans_flow_03": Effect(Notes(score.HARP, "c5/s e5/s g5/s c6/s e6/s g6/e", bpm=300, velocity=104),
                            Notes(score.CELESTA, "r/s r/s r/s r/s [c7 g7]/h", bpm=300, velocity=86),
                            post="reverb 50"),
    "trans_crysalic": Effect(noise("pinknoise", 0.45, "bandpass 700 2q tremolo 9 60", fade_in=0.1, level=-8),
                             tone("sine", 300, 180, 0.35, at=0.1, extra="tremolo 9 40", level=-8), post="reverb 25"),
    "trans_crysalis": Effect(tone("sine", 800, 2400, 0.6, extra="tremolo 24 95", level=-8),
                             Notes(score.HARP, "c6/s d6/s e6/s g6/s a6/s c7/e", bpm=320, at=0.1, velocity=90),
                             post="reverb 50"),
    "mushr_1": Effect(tone("sine", 140, 420, 0.22, fade_in=0.01, fade_out=0.12, extra="tremolo 18 40", level=-4),
                      noise("brownnoise", 0.12, "lowpass 600", level=-12)),
    "mushr_2": Effect(*[noise("pinknoise", 0.11, f"bandpass {freq} 1q lowpass 3000", at=start, fade_in=0.004,
                              level=-6) for start, freq in ((0.0, 1500), (0.12, 1900), (0.24, 2400))],
                      tone("sine", 400, 200, 0.35, level=-14)),
    "reed_1": Effect(*[tone("sine", low, low * 2.2, 0.09, at=start, fade_out=0.06, level=-6)
                       for start, low in ((0.0, 180), (0.1, 150), (0.19, 210))],
                     noise("brownnoise", 0.4, "lowpass 500", fade_in=0.05, level=-12), post="reverb 20"),
    "reed_2": Effect(noise("pinknoise", 0.4, "bandpass 1800 0.7q", fade_in=0.005, level=-6),
                     tone("sine", 300, 900, 0.12, at=0.02, level=-8),
                     Sox("synth 0.3 pinknoise bandpass 4000 1q tremolo 29 100 fade q 0.01 0.3 0.25 gain -n -12",
                         at=0.1), post="reverb 25"),
    "worm_go": Effect(noise("brownnoise", 0.18, "bandpass 600 1q tremolo 21 100", fade_in=0.02, level=-6),
                      noise("pinknoise", 0.1, "bandpass 2500 2q", at=0.06, level=-14)),
    "worm_eat": Effect(*[noise("pinknoise", 0.07, "bandpass 1300 1.5q", at=start, fade_in=0.002, level=-5)
                         for start in (0.0, 0.13, 0.26)],
                       tone("sine", 160, 90, 0.12, at=0.26, level=-8), voice("u", 260, 300, 0.2, at=0.36)),
    "worm_destr": Effect(tone("sine", 700, 160, 0.5, extra="tremolo 14 70", level=-6),
                         noise("pinknoise", 0.35, "lowpass 1500", at=0.35, fade_in=0.01, level=-9),
                         post="reverb 35"),
}

