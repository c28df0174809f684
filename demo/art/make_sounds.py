#!/usr/bin/env python3
# Makes the demo game's sounds (simple synthesis, no recordings) and writes them as 16-bit mono WAV files
# into demo/Game/sounds, beside the sound scripts that play them. Run it again after changing a sound; its
# output is committed.
#
# menu_music.wav and garden_music.wav loop without a seam: every note ends before the loop's end, and the
# pad's partials make whole cycles over the loop. ambient_night.wav loops the same way.
import math
import os
import random
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Game", "sounds")
RATE = 22050


def write_wav(name, samples):
    with wave.open(os.path.join(OUT, name), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def note_frequency(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def pluck(buffer, start, frequency, seconds, level):
    # A soft plucked note: two harmonics under a fast attack and an exponential decay that ends at silence.
    count = int(seconds * RATE)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / 0.01) * math.exp(-3.5 * t) * (1.0 - i / count)
        value = math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)
        buffer[(start + i) % len(buffer)] += level * envelope * value


def pad(buffer, frequencies, level):
    # A sustained chord whose partials are rounded to whole cycles over the loop, so its end meets its start.
    length = len(buffer)
    seconds = length / RATE
    for frequency in frequencies:
        cycles = round(frequency * seconds)
        for i in range(length):
            buffer[i] += level * math.sin(2 * math.pi * cycles * i / length)


def music(name, beats_per_minute, progression, melody, seed):
    beat = 60.0 / beats_per_minute
    bar = 4 * beat
    length = int(round(len(progression) * bar * RATE))
    buffer = [0.0] * length
    rng = random.Random(seed)
    for index, chord in enumerate(progression):
        bar_start = int(round(index * bar * RATE))
        # Arpeggio of the chord in eighth notes; each note ends inside its bar.
        for step in range(8):
            tone = chord[step % len(chord)] + (12 if step >= 4 else 0)
            pluck(buffer, bar_start + int(step * beat / 2 * RATE), note_frequency(tone), beat * 1.2, 0.12)
        # A melody note on the first and third beat.
        for half in range(2):
            tone = melody[(2 * index + half) % len(melody)] + rng.choice((0, 0, 12))
            pluck(buffer, bar_start + int(half * 2 * beat * RATE), note_frequency(tone), beat * 1.8, 0.1)
    pad(buffer, [note_frequency(progression[0][0] - 12), note_frequency(progression[0][2] - 12)], 0.05)
    peak = max(abs(s) for s in buffer)
    write_wav(name, [s * 0.7 / peak for s in buffer])


def click():
    # A short wooden click: a 1.6 kHz tone and a little noise, gone in 60 ms.
    rng = random.Random(3)
    count = int(0.06 * RATE)
    samples = []
    for i in range(count):
        t = i / RATE
        envelope = math.exp(-70.0 * t)
        samples.append(envelope * (0.6 * math.sin(2 * math.pi * 1600 * t) + 0.25 * (rng.random() * 2 - 1)))
    write_wav("click.wav", samples)


def wrong_use():
    # The refusal of an item used where it does not fit: two low falling tones, a dull "uh-uh" of 0.3 s.
    samples = []
    for frequency, seconds in ((330.0, 0.12), (247.0, 0.18)):
        count = int(seconds * RATE)
        for i in range(count):
            t = i / RATE
            envelope = min(1.0, t / 0.01) * (1.0 - i / count) ** 2
            samples.append(0.5 * envelope * (math.sin(2 * math.pi * frequency * t) +
                                             0.3 * math.sin(6 * math.pi * frequency * t)))
    write_wav("wrong_use.wav", samples)


def ambient():
    # A night loop of 6 s: a low wind of whole-cycle partials and three cricket chirps.
    length = 6 * RATE
    buffer = [0.0] * length
    for frequency, level in ((55.0, 0.05), (83.0, 0.04), (131.0, 0.025)):
        cycles = round(frequency * 6)
        phase = frequency
        for i in range(length):
            slow = 0.6 + 0.4 * math.sin(2 * math.pi * 1 * i / length + phase)
            buffer[i] += level * slow * math.sin(2 * math.pi * cycles * i / length)
    for start in (0.4, 2.3, 4.1):
        for pulse in range(4):
            begin = int((start + pulse * 0.06) * RATE)
            count = int(0.035 * RATE)
            for i in range(count):
                t = i / RATE
                envelope = math.sin(math.pi * i / count)
                buffer[begin + i] += 0.12 * envelope * math.sin(2 * math.pi * 4400 * t)
    write_wav("ambient_night.wav", buffer)


def wheel_turn():
    # A number wheel of the padlock turning one notch: a metallic tick with a short ring, 90 ms.
    rng = random.Random(5)
    count = int(0.09 * RATE)
    samples = []
    for i in range(count):
        t = i / RATE
        envelope = math.exp(-55.0 * t)
        samples.append(envelope * (0.45 * math.sin(2 * math.pi * 2900 * t) +
                                   0.25 * math.sin(2 * math.pi * 4700 * t) + 0.2 * (rng.random() * 2 - 1)))
    write_wav("wheel_turn.wav", samples)


def padlock_open():
    # The padlock springing open: a low clack and a rising two-tone chime, 0.5 s.
    rng = random.Random(6)
    count = int(0.5 * RATE)
    samples = []
    for i in range(count):
        t = i / RATE
        clack = math.exp(-60.0 * t) * (0.5 * (rng.random() * 2 - 1) + 0.4 * math.sin(2 * math.pi * 180 * t))
        chime = 0.0
        for start, frequency in ((0.08, 660.0), (0.2, 990.0)):
            if t >= start:
                chime += 0.3 * math.exp(-6.0 * (t - start)) * math.sin(2 * math.pi * frequency * (t - start))
        samples.append(clack + chime)
    write_wav("padlock_open.wav", samples)


def main():
    os.makedirs(OUT, exist_ok=True)
    # The menu: a calm waltz-like loop in A minor; the garden: a brighter one in C major.
    music("menu_music.wav", 84, [[0, 3, 7], [-4, 0, 3], [-7, -4, 0], [-5, -1, 2]], [12, 10, 7, 8, 7, 3, 5, 2], 1)
    music("garden_music.wav", 100, [[3, 7, 10], [-2, 3, 7], [-4, 0, 3], [-2, 2, 5]], [15, 14, 10, 12, 10, 7, 8, 10], 2)
    click()
    wrong_use()
    ambient()
    wheel_turn()
    padlock_open()


if __name__ == "__main__":
    main()
