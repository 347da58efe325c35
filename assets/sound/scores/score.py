"""A small score kit: parts written in a short note language, arranged over a chord chart, saved as a Standard MIDI
File that FluidSynth renders.

Note language, one token per note, bars split by "|" (each bar is checked against the metre):

    c5/q  f#4/e.  bb3/h  r/q  [c4 e4 g4]/w  c5/e~

Pitch is a letter, an optional "#" or "b" and an octave (c4 is middle C); "r" is a rest; a bracket holds a chord.
Lengths: w 4, h 2, q 1, e 1/2, s 1/4, t 1/3 (a triplet quaver), optionally dotted; a plain number is beats.
A trailing "~" ties the note into the next one of the same pitch. Velocity: a token may end in "!" (accent) or "?"
(soft).
"""

import random
import struct

PPQ = 480
DRUMS = 9

NOTE_INDEX = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
LENGTHS = {"w": 4.0, "h": 2.0, "q": 1.0, "e": 0.5, "s": 0.25, "t": 1.0 / 3.0}

# General MIDI programs used by the scores (0-based).
ACCORDION = 21
TANGO_ACCORDION = 23
MARIMBA = 12
XYLOPHONE = 13
GLOCKENSPIEL = 9
CELESTA = 8
MUSIC_BOX = 10
NYLON_GUITAR = 24
STEEL_GUITAR = 25
ACOUSTIC_BASS = 32
PIZZICATO = 45
STRINGS = 48
SLOW_STRINGS = 49
CONTRABASS = 43
TUBA = 58
TRUMPET = 56
TROMBONE = 57
FRENCH_HORN = 60
BRASS = 61
OBOE = 68
BASSOON = 70
CLARINET = 71
PICCOLO = 72
FLUTE = 73
RECORDER = 74
WHISTLE = 78
OCARINA = 79
BANJO = 105
FIDDLE = 110
HARMONICA = 22
TIMPANI = 47
ORCHESTRA_HIT = 55
HARP = 46

# General MIDI drum keys.
KICK = 36
SIDE_STICK = 37
SNARE = 38
CLAP = 39
CLOSED_HAT = 42
PEDAL_HAT = 44
OPEN_HAT = 46
LOW_TOM = 45
MID_TOM = 47
HIGH_TOM = 50
CRASH = 49
RIDE = 51
TAMBOURINE = 54
COWBELL = 56
CABASA = 69
SHAKER = 70
WOODBLOCK_HIGH = 76
WOODBLOCK_LOW = 77
TRIANGLE = 81
OPEN_TRIANGLE = 81
MUTE_TRIANGLE = 80
BELL_TREE = 84


def pitch(name):
    """MIDI key of a note name such as "c4", "f#5" or "bb2"."""
    name = name.strip().lower()
    index = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        index += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + index


def length(text):
    if not text:
        return 1.0
    dotted = text.endswith(".")
    core = text.rstrip(".")
    value = LENGTHS[core] if core in LENGTHS else float(core)
    return value * 1.5 if dotted else value


def parse(text, beats_per_bar=None):
    """Notes of a line of the note language as (beat, length, [keys], velocity factor, tied)."""
    notes = []
    beat = 0.0
    bar_start = 0.0
    for bar_number, bar in enumerate(text.split("|")):
        for token in _tokens(bar):
            accent = 1.0
            if token.endswith("!"):
                accent, token = 1.18, token[:-1]
            elif token.endswith("?"):
                accent, token = 0.72, token[:-1]
            tied = token.endswith("~")
            token = token.rstrip("~")
            head, _, size = token.rpartition("/") if "/" in token else (token, "", "")
            span = length(size)
            if head != "r":
                keys = [pitch(k) for k in head.strip("[]").split()]
                notes.append((beat, span, keys, accent, tied))
            beat += span
        if beats_per_bar is not None and bar.strip():
            taken = beat - bar_start
            if abs(taken - beats_per_bar) > 1e-6:
                raise ValueError(f"bar {bar_number + 1} holds {taken:g} beats, not {beats_per_bar:g}: {bar.strip()}")
        bar_start = beat
    return notes, beat


def _tokens(bar):
    tokens = []
    depth = 0
    current = ""
    for char in bar:
        if char == "[":
            depth += 1
        elif char == "]":
            depth -= 1
        if char.isspace() and depth == 0:
            if current:
                tokens.append(current)
            current = ""
        else:
            current += char
    if current:
        tokens.append(current)
    return tokens


class Part:
    """One instrument on one MIDI channel. `reverb` and `chorus` are the channel's sends; the music is rendered dry
    and given its room over the whole mix, so only the effects' phrases hear the reverb send."""

    def __init__(self, song, channel, program, volume=100, pan=64, reverb=40, chorus=0, seed=1):
        self.song = song
        self.channel = channel
        self.program = program
        self.volume = volume
        self.pan = pan
        self.reverb = reverb
        self.chorus = chorus
        self.notes = []
        self.random = random.Random(seed * 7919 + channel)

    def note(self, beat, span, key, velocity=90, gate=0.92):
        jitter = self.random.randint(-4, 4)
        velocity = max(1, min(127, int(velocity + jitter)))
        self.notes.append((beat, max(0.05, span * gate), key, velocity))

    def line(self, text, start=0.0, velocity=90, gate=0.92, transpose=0):
        """Writes a line of the note language from `start`; returns the beat after it."""
        notes, end = parse(text, self.song.beats_per_bar if self.song.strict_bars else None)
        held = None
        for beat, span, keys, accent, tied in notes:
            if held is not None:
                held_beat, held_span, held_keys, held_accent = held
                if held_keys == keys:
                    held = (held_beat, held_span + span, keys, held_accent) if tied else None
                    if not tied:
                        self._chord(start + held_beat, held_span + span, keys, velocity * held_accent, 0.98, transpose)
                    continue
                self._chord(start + held_beat, held_span, held_keys, velocity * held_accent, 0.98, transpose)
                held = None
            if tied:
                held = (beat, span, keys, accent)
                continue
            self._chord(start + beat, span, keys, velocity * accent, gate, transpose)
        if held is not None:
            held_beat, held_span, held_keys, held_accent = held
            self._chord(start + held_beat, held_span, held_keys, velocity * held_accent, 0.98, transpose)
        return start + end

    def _chord(self, beat, span, keys, velocity, gate, transpose):
        for key in keys:
            self.note(beat, span, key + transpose, velocity, gate)

    def hit(self, beat, key, velocity=80):
        self.note(beat, 0.25, key, velocity, 1.0)


class Song:
    """A score: tempo, metre, parts, and the number of beats that one pass lasts."""

    def __init__(self, bpm, beats_per_bar=4, seed=1):
        if 60_000_000 % bpm:
            raise ValueError("tempo must give a whole number of microseconds per beat")
        self.bpm = bpm
        self.beats_per_bar = beats_per_bar
        self.parts = []
        self.seed = seed
        self.beats = 0.0
        # Short phrases (effects) are written without bar lines.
        self.strict_bars = True

    def part(self, program, **options):
        channel = len([p for p in self.parts if p.channel != DRUMS])
        if channel >= DRUMS:
            channel += 1
        made = Part(self, channel, program, seed=self.seed, **options)
        self.parts.append(made)
        return made

    def drums(self, **options):
        made = Part(self, DRUMS, 0, seed=self.seed, **options)
        self.parts.append(made)
        return made

    def seconds(self, beats):
        return beats * 60.0 / self.bpm

    def write(self, path, passes=1, tail_beats=0.0):
        """Saves the song as a Standard MIDI File, its notes repeated `passes` times, with `tail_beats` of quiet after."""
        tracks = [self._tempo_track(passes * self.beats + tail_beats)]
        for part in self.parts:
            tracks.append(self._part_track(part, passes))
        with open(path, "wb") as out:
            out.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ))
            for events in tracks:
                data = _encode(events)
                out.write(b"MTrk" + struct.pack(">I", len(data)) + data)

    def _tempo_track(self, total_beats):
        tempo = 60_000_000 // self.bpm
        events = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big"))]
        events.append((0, 0, bytes([0xFF, 0x58, 0x04, self.beats_per_bar, 2, 24, 8])))
        events.append((_ticks(total_beats), 9, b"\xff\x2f\x00"))
        return events

    def _part_track(self, part, passes):
        ch = part.channel
        events = []
        if ch != DRUMS:
            events.append((0, 0, bytes([0xC0 | ch, part.program])))
        for controller, value in ((7, part.volume), (10, part.pan), (91, part.reverb), (93, part.chorus)):
            events.append((0, 1, bytes([0xB0 | ch, controller, value])))
        for repeat in range(passes):
            offset = repeat * self.beats
            for beat, span, key, velocity in part.notes:
                start = _ticks(offset + beat)
                end = max(start + 1, _ticks(offset + beat + span))
                events.append((start, 3, bytes([0x90 | ch, key, velocity])))
                events.append((end, 2, bytes([0x80 | ch, key, 0])))
        last = max((e[0] for e in events), default=0)
        events.append((last, 9, b"\xff\x2f\x00"))
        return events


def _ticks(beats):
    return int(round(beats * PPQ))


def _encode(events):
    events = sorted(events, key=lambda e: (e[0], e[1]))
    data = bytearray()
    now = 0
    for tick, _, message in events:
        data += _varlen(tick - now) + message
        now = tick
    return bytes(data)


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


# Chords by name, as keys relative to the root.
CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
                "sus4": (0, 5, 7), "dim": (0, 3, 6), "6": (0, 4, 7, 9), "add9": (0, 4, 7, 14), "aug": (0, 4, 8)}


def chord(name):
    """Root pitch class and shape of a chord symbol such as "F", "Dm", "C7", "Bbmaj7"."""
    root = name[0].lower()
    rest = name[1:]
    index = NOTE_INDEX[root]
    if rest[:1] in ("#", "b") and not rest.startswith("b5"):
        index += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    bass = None
    if "/" in rest:
        rest, bass_name = rest.split("/")
        bass = pitch(bass_name + "0") % 12
    return index % 12, CHORD_SHAPES[rest], bass


def voicing(name, low, high=None):
    """The chord's keys in close position from `low` (a MIDI key) upwards."""
    root, shape, _ = chord(name)
    keys = []
    for interval in shape:
        key = low + ((root + interval - low) % 12)
        keys.append(key)
    keys = sorted(keys)
    if high is not None:
        keys = [k if k <= high else k - 12 for k in keys]
    return sorted(keys)


def bass_root(name, low):
    root, _, bass = chord(name)
    pc = bass if bass is not None else root
    return low + ((pc - low) % 12)


def fifth_below(name, low):
    root, shape, _ = chord(name)
    return low + ((root + shape[2] - low) % 12)


def bars(chart):
    """A chord chart, one bar to each "|"-separated cell, as a list of bars, each a list of chord names."""
    return [cell.split() for cell in chart.split("|") if cell.strip()]


def spans(song, chart):
    """Each chord of a chart with its start beat and length: (beat, length, name)."""
    out = []
    for number, cell in enumerate(bars(chart)):
        share = song.beats_per_bar / len(cell)
        for index, name in enumerate(cell):
            out.append((number * song.beats_per_bar + index * share, share, name))
    return out


def bass_line(part, chart, start=0.0, low=36, velocity=92, walk=True):
    """Root on the downbeat, the fifth halfway, and on the last quaver a step into the next chord."""
    song = part.song
    chords = spans(song, chart)
    for index, (beat, span, name) in enumerate(chords):
        root = bass_root(name, low)
        following = chords[(index + 1) % len(chords)][2]
        target = bass_root(following, low)
        if span >= 2:
            half = span / 2
            part.note(start + beat, half * 0.8, root, velocity)
            fifth = fifth_below(name, low)
            if fifth < root:
                fifth += 12
            if walk:
                part.note(start + beat + half, half / 2, fifth, velocity - 14)
                step = target - 1 if (index % 2) else target + 2
                part.note(start + beat + span - 0.5, 0.45, step, velocity - 18)
            else:
                part.note(start + beat + half, half * 0.8, fifth, velocity - 10)
        else:
            part.note(start + beat, span * 0.8, root, velocity)
    return start + song.beats_per_bar * len(bars(chart))


def offbeats(part, chart, start=0.0, low=55, velocity=70, every=1.0, length_beats=0.4, skip_first=True):
    """Short chords between the beats (or on the back beats), as pizzicato or a strummed guitar plays them."""
    song = part.song
    for beat, span, name in spans(song, chart):
        keys = voicing(name, low)
        t = 0.0
        while t < span - 1e-6:
            if not (skip_first and t == 0.0):
                for key in keys:
                    part.note(start + beat + t, length_beats, key, velocity, 1.0)
            t += every
    return start + song.beats_per_bar * len(bars(chart))


def held(part, chart, start=0.0, low=53, velocity=56):
    """Each chord held for its length: a pad."""
    song = part.song
    for beat, span, name in spans(song, chart):
        for key in voicing(name, low):
            part.note(start + beat, span, key, velocity, 0.97)
    return start + song.beats_per_bar * len(bars(chart))


def waltz(part, chart, start=0.0, low=53, velocity=66):
    """"Pah pah" on beats two and three of each bar of three."""
    return offbeats(part, chart, start, low, velocity, every=1.0, length_beats=0.5, skip_first=True)


def arpeggio(part, chart, start=0.0, low=60, velocity=60, step=0.5, shape=(0, 1, 2, 1)):
    """The chord's notes broken in quavers."""
    song = part.song
    for beat, span, name in spans(song, chart):
        keys = voicing(name, low)
        keys = keys + [k + 12 for k in keys]
        t = 0.0
        i = 0
        while t < span - 1e-6:
            part.note(start + beat + t, step, keys[shape[i % len(shape)]], velocity, 0.9)
            t += step
            i += 1
    return start + song.beats_per_bar * len(bars(chart))


def groove(part, pattern, bar_count, start=0.0):
    """A drum pattern repeated over bars: {key: (velocity, [beats within the bar])}."""
    song = part.song
    for bar in range(bar_count):
        for key, (velocity, beats) in pattern.items():
            for beat in beats:
                part.hit(start + bar * song.beats_per_bar + beat, key, velocity + (8 if beat == 0 else 0))
    return start + bar_count * song.beats_per_bar


def oom(part, chart, start=0.0, low=36, velocity=92, alternate=True):
    """The "oom" of a waltz or a polka: the root on each chord's first beat, the fifth instead on every other bar
    that keeps its chord."""
    song = part.song
    previous = None
    flip = False
    for beat, span, name in spans(song, chart):
        key = bass_root(name, low)
        if alternate and name == previous:
            flip = not flip
            if flip:
                key = fifth_below(name, low - 12)
                key = key + 12 if key < low - 5 else key
        else:
            flip = False
        part.note(start + beat, min(span, 1.0) * 0.9, key, velocity)
        previous = name
    return start + song.beats_per_bar * len(bars(chart))
