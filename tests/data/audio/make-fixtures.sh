#!/usr/bin/env bash
# Makes the sound fixtures of the audio tests with real encoders (sox, oggenc, ffmpeg) and the reference
# PCM each should decode to. CI uses the committed files; run this only to remake them.
#   *.raw: the reference samples, little-endian, interleaved.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Sources: a tone on the left and pink noise on the right, so the predictors and the entropy coders see
# both smooth and rough signals.
sox -R -n -r 44100 -b 16 -c 2 "$tmp/src16.wav" synth 0.3 sine 440 pinknoise vol 0.6
sox -R -n -r 44100 -b 24 -c 2 -t wavpcm "$tmp/src24.wav" synth 0.2 sine 523 pinknoise vol 0.6
sox -R -n -r 22050 -b 16 -c 1 "$tmp/mono16.wav" synth 0.3 sine 330 vol 0.7

# WAV: 8-bit mono, 24-bit stereo, and 16-bit stereo rewritten with a "LIST" chunk before an 18-byte "fmt "
# chunk and an odd-sized chunk between "fmt " and "data".
sox -R -n -r 22050 -b 8 -c 1 pcm8_mono.wav synth 0.2 sine 300
cp "$tmp/src24.wav" pcm24_stereo.wav
python3 - "$tmp/src16.wav" pcm16_stereo_chunks.wav <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
chunks, pos = {}, 12
while pos + 8 <= len(data):
    cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
    chunks[cid] = data[pos + 8:pos + 8 + size]
    pos += 8 + size + (size & 1)
def chunk(cid, body):
    return cid + struct.pack('<I', len(body)) + body
info = b'INFO' + chunk(b'ISFT', b'tovik fixture\0\0')
body = (b'WAVE' + chunk(b'LIST', info) + chunk(b'fmt ', chunks[b'fmt '][:16] + b'\0\0') +
        chunk(b'junk', b'odd') + chunk(b'data', chunks[b'data']))
open(sys.argv[2], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
for f in pcm8_mono pcm24_stereo; do sox "$f.wav" -t raw "$f.raw"; done
sox "$tmp/src16.wav" -t raw pcm16_stereo_chunks.raw

# Ogg Vorbis, decoded for reference by oggdec (16-bit signed little-endian).
oggenc -Q -q 2 -o vorbis_stereo.ogg "$tmp/src16.wav"
oggenc -Q -q 2 -o vorbis_mono.ogg "$tmp/mono16.wav"
sox -R -n -r 44100 -b 16 -c 2 "$tmp/music.wav" synth 2.0 sine 220 sine 330 vol 0.5
oggenc -Q -q 0 -o music_stereo.ogg "$tmp/music.wav"
for f in vorbis_stereo vorbis_mono; do oggdec -Q -R -b 16 -e 0 -s 1 -o "$f.raw" "$f.ogg"; done
# Three damaged streams, each page checksum set right again so that the damage reaches the decoder:
# - the mono stream with one byte of its setup header's codebooks changed (0x00 at offset 2060): its
#   synthesis cannot start;
# - the mono stream with a second, chained link of one 133-byte page whose identification header claims no
#   channels: vorbisfile refuses the file at its open (and loses 8 bytes of its own doing so);
# - the music with bytes 8164-8167 of its last page's granule position set to 0xFF: the stream claims some
#   2^56 samples, far more bytes than 32 bits count.
python3 - vorbis_mono.ogg music_stereo.ogg <<'PY'
import struct, sys
mono, music = (open(name, 'rb').read() for name in sys.argv[1:3])
def crc(page):
    value = 0
    for byte in page:
        value ^= byte << 24
        for _ in range(8):
            value = ((value << 1) ^ 0x04C11DB7 if value & 0x80000000 else value << 1) & 0xFFFFFFFF
    return value
def checked(data):
    data, at = bytearray(data), 0
    while at + 27 <= len(data):
        segments = data[at + 26]
        end = at + 27 + segments + sum(data[at + 27:at + 27 + segments])
        data[at + 22:at + 26] = b'\0\0\0\0'
        data[at + 22:at + 26] = crc(data[at:end]).to_bytes(4, 'little')
        at = end
    return data
setup = bytearray(mono)
setup[2060] = 0
open('vorbis_damaged_setup.ogg', 'wb').write(checked(setup))
# A first page (flag 2) of a new serial number: "\x01vorbis", version 0, 0 channels, 22050 Hz, no bit
# rates, block sizes 256 and 2048, the framing bit, padded to 105 bytes in one segment.
identification = b'\x01vorbis' + struct.pack('<IBIiii', 0, 0, 22050, 0, 0, 0) + bytes([0xB8, 1])
body = identification.ljust(105, b'\0')
link = b'OggS' + bytes([0, 2]) + struct.pack('<qII', 0, 0x1BADCAFE, 0) + b'\0\0\0\0' + bytes([1, len(body)]) + body
open('vorbis_chained_bad_link.ogg', 'wb').write(checked(mono + link))
far = bytearray(music)
far[8164:8168] = b'\xFF\xFF\xFF\xFF'
open('music_far_granule.ogg', 'wb').write(checked(far))
PY

# CAF: IMA4 mono and stereo (reference: ffmpeg's own decode), Apple Lossless at 16 and 24 bits (reference:
# the source samples).
ffmpeg -v error -y -i "$tmp/mono16.wav" -c:a adpcm_ima_qt -f caf ima4_mono.caf
ffmpeg -v error -y -i "$tmp/src16.wav" -c:a adpcm_ima_qt -f caf ima4_stereo.caf
for f in ima4_mono ima4_stereo; do ffmpeg -v error -y -i "$f.caf" -f s16le "$f.raw"; done
ffmpeg -v error -y -i "$tmp/src16.wav" -c:a alac -f caf alac16_stereo.caf
ffmpeg -v error -y -i "$tmp/mono16.wav" -c:a alac -f caf alac16_mono.caf
ffmpeg -v error -y -i "$tmp/src24.wav" -c:a alac -f caf alac24_stereo.caf
# ffmpeg's packet table counts the padding of the last packet as valid frames; Apple's tools count the real
# frames and put the padding in the remainder. The tables are set the way Apple's tools write them.
for pair in alac16_stereo:13230 alac16_mono:6615 alac24_stereo:8820; do
  python3 - "${pair%%:*}.caf" "${pair##*:}" <<'PY'
import struct, sys
name, frames = sys.argv[1], int(sys.argv[2])
data = bytearray(open(name, 'rb').read())
pos = 8
while pos + 12 <= len(data):
    kind, size = data[pos:pos + 4], struct.unpack('>q', data[pos + 4:pos + 12])[0]
    if kind == b'pakt':
        packets, valid, priming, remainder = struct.unpack('>qqii', data[pos + 12:pos + 36])
        data[pos + 12:pos + 36] = struct.pack('>qqii', packets, frames, priming, valid - frames)
    pos += 12 + size
open(name, 'wb').write(data)
PY
done
sox "$tmp/src16.wav" -t raw alac16_stereo.raw
sox "$tmp/mono16.wav" -t raw alac16_mono.raw
sox "$tmp/src24.wav" -t raw alac24_stereo.raw
