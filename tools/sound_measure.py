"""Measurements shared by tools/render-sound and tools/check-sound: level, loudness and the loop seam of 16-bit
samples, and an MP3 decoder that trims the encoder's delay and padding as the game's decoder (libmpg123) does."""

import array
import ctypes
import ctypes.util
import math
import warnings
import wave

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    try:
        import audioop
    except ImportError:  # gone from Python 3.13: the slow way below
        audioop = None

BLOCK_SECONDS = 0.05
GATE_DB = -50.0


def db(value):
    return 20.0 * math.log10(value) if value > 0 else -120.0


class Audio:
    """Interleaved signed 16-bit samples."""

    def __init__(self, samples, rate, channels):
        self.samples = samples
        self.rate = rate
        self.channels = channels

    @property
    def frames(self):
        return len(self.samples) // self.channels

    @property
    def seconds(self):
        return self.frames / self.rate

    def peak_db(self):
        peak = max((abs(s) for s in self.samples), default=0)
        return db(peak / 32768.0)

    def rms_db(self):
        return db(_rms(self.samples))

    def loudness_db(self):
        """Power mean of the 50 ms blocks above the gate: the level of the sound where it sounds."""
        size = max(1, int(self.rate * BLOCK_SECONDS)) * self.channels
        powers = []
        for start in range(0, len(self.samples), size):
            block = self.samples[start:start + size]
            level = _rms(block)
            if db(level) > GATE_DB:
                powers.append(level * level)
        if not powers:
            return -120.0
        return db(math.sqrt(sum(powers) / len(powers)))

    def brightness_hz(self):
        """Half the rate of zero crossings over the blocks above the gate: the pitch of a plain tone, and for the
        same sound played higher, a figure that rises with it."""
        size = max(1, int(self.rate * BLOCK_SECONDS))
        x = self.channel(0)
        crossings = 0
        counted = 0
        for start in range(0, len(x) - size, size):
            block = x[start:start + size]
            if db(_rms(block)) <= GATE_DB:
                continue
            crossings += sum(1 for a, b in zip(block, block[1:]) if (a < 0) != (b < 0))
            counted += len(block)
        return crossings * self.rate / (2.0 * counted) if counted else 0.0

    def channel(self, index):
        return self.samples[index::self.channels]

    def seam(self):
        """How a loop joins its end to its start: the jump over the seam as a multiple of the largest ordinary step of
        the sound (the 99.9th percentile of its second differences), worst channel; and how far the quieter of its
        last and first 50 ms lies below the sound's median 50 ms level, in dB, which a fade or a gap at the seam
        would show."""
        worst_jump = 0.0
        window = int(self.rate * BLOCK_SECONDS)
        for index in range(self.channels):
            x = self.channel(index)
            residuals = sorted(abs(x[i + 1] - 2 * x[i] + x[i - 1]) for i in range(1, len(x) - 1, 7))
            typical = max(1, residuals[int(len(residuals) * 0.999)])
            jump = max(abs(x[0] - 2 * x[-1] + x[-2]), abs(x[1] - 2 * x[0] + x[-1]))
            worst_jump = max(worst_jump, jump / typical)
        size = window * self.channels
        blocks = [db(_rms(self.samples[s:s + size]) + 1e-9) for s in range(0, len(self.samples) - size + 1, size)]
        typical_level = sorted(blocks)[len(blocks) // 2]
        head = db(_rms(self.samples[:size]) + 1e-9)
        tail = db(_rms(self.samples[-size:]) + 1e-9)
        return worst_jump, max(0.0, typical_level - min(head, tail))


def _rms(block):
    if len(block) == 0:
        return 0.0
    if audioop is not None:
        return audioop.rms(block.tobytes(), 2) / 32768.0
    return math.sqrt(sum(s * s for s in block) / len(block)) / 32768.0


def read_wav(path):
    with wave.open(str(path), "rb") as source:
        if source.getsampwidth() != 2:
            raise ValueError(f"{path}: not 16-bit")
        samples = array.array("h")
        samples.frombytes(source.readframes(source.getnframes()))
        return Audio(samples, source.getframerate(), source.getnchannels())


def write_wav(path, audio):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(audio.channels)
        out.setsampwidth(2)
        out.setframerate(audio.rate)
        out.writeframes(audio.samples.tobytes())


MPG123_OK = 0
MPG123_DONE = -12
MPG123_NEW_FORMAT = -11
MPG123_NEED_MORE = -10
MPG123_ADD_FLAGS = 2
MPG123_GAPLESS = 0x40
MPG123_ENC_SIGNED_16 = 0xD0


def _mpg123():
    name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
    lib = ctypes.CDLL(name)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_param.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_long, ctypes.c_double]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)]
    lib.mpg123_close.argtypes = [ctypes.c_void_p]
    lib.mpg123_delete.argtypes = [ctypes.c_void_p]
    lib.mpg123_strerror.restype = ctypes.c_char_p
    lib.mpg123_strerror.argtypes = [ctypes.c_void_p]
    lib.mpg123_init()
    return lib


_LIB = None


def read_mp3(path):
    """Decodes an MP3 file with libmpg123, gapless, as the game hears it."""
    global _LIB
    if _LIB is None:
        _LIB = _mpg123()
    lib = _LIB
    error = ctypes.c_int(0)
    handle = lib.mpg123_new(None, ctypes.byref(error))
    if not handle:
        raise RuntimeError("libmpg123: cannot make a decoder")
    try:
        lib.mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS, 0.0)
        if lib.mpg123_open(handle, str(path).encode()) != MPG123_OK:
            raise RuntimeError(f"{path}: {lib.mpg123_strerror(handle).decode()}")
        rate = ctypes.c_long(0)
        channels = ctypes.c_int(0)
        encoding = ctypes.c_int(0)
        samples = array.array("h")
        buffer = ctypes.create_string_buffer(1 << 16)
        done = ctypes.c_size_t(0)
        while True:
            status = lib.mpg123_read(handle, buffer, len(buffer), ctypes.byref(done))
            samples.frombytes(buffer.raw[:done.value])
            if status == MPG123_DONE:
                break
            if status not in (MPG123_OK, MPG123_NEW_FORMAT, MPG123_NEED_MORE):
                raise RuntimeError(f"{path}: {lib.mpg123_strerror(handle).decode()}")
            if status == MPG123_NEED_MORE and done.value == 0:
                break
        lib.mpg123_getformat(handle, ctypes.byref(rate), ctypes.byref(channels), ctypes.byref(encoding))
        if encoding.value != MPG123_ENC_SIGNED_16:
            raise RuntimeError(f"{path}: decoder gave encoding {encoding.value:#x}, not 16-bit")
        lib.mpg123_close(handle)
        return Audio(samples, rate.value, channels.value)
    finally:
        lib.mpg123_delete(handle)
