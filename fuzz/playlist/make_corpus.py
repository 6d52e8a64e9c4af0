#!/usr/bin/env python3
"""Writes the seed corpus of the playlist fuzz targets into corpus/<target>/."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(cid, data, pad=True):
    out = cid + struct.pack('<I', len(data)) + data
    if pad and len(data) % 2:
        out += b'\0'
    return out


def field(cid, text):
    return chunk(cid, text + b'\0')


def info(fields):
    return chunk(b'LIST', b'INFO' + b''.join(field(k, v) for k, v in fields))


def riff(form, body):
    return chunk(b'RIFF', form + body)


def riff_seed(pattern, file_bytes, small_title=False):
    return bytes([len(pattern) | (0x80 if small_title else 0)]) + pattern + file_bytes


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def main():
    # Playlist reader: the first byte picks block size and table size.
    write('playlist_reader', 'crlf', b'\x09' + b'C:\\Music\\a.mp3\r\nC:\\Music\\b.mp3\r\nC:\\Music\\c.mp3')
    write('playlist_reader', 'long_line', b'\x29' + b'x' * 300 + b'\n' + b'y' * 259 + b'\r\nend\n')
    write('playlist_reader', 'odd_bytes', b'\x02' + b'a\rb\r\r\nc\0d\n\0e\n\x1atail\n')
    write('playlist_reader', 'sjis', b'\x1e' + b'C:\\\x89\xb9\x8a\x79\\\x83\x5c\x83\x93\x83\x4f.mp3\r\n' * 4)

    # RIFF title builder: pattern length byte, pattern, file.
    fields = [(b'IART', b'Artist'), (b'INAM', b'Name  '), (b'IPRD', b'Album')]
    audio = chunk(b'data', b'\xff\xfb\x90\x00\x11')
    write('riff_title', 'rmp3', riff_seed(b'IART - INAM', riff(b'RMP3', audio + info(fields))))
    write('riff_title', 'wave', riff_seed(b'INAM (IPRD) ICMT', riff(b'WAVE', chunk(b'fmt ', b'\1' * 16) + info(fields))))
    write('riff_title', 'adjacent', riff_seed(b'INAMIARTI', riff(b'RMP3', info(fields)), small_title=True))
    write('riff_title', 'sjis', riff_seed(b'IART\x81\x49INAM\x83\x49', riff(b'RMP3', info([(b'INAM', b'\x89\xb9\x8a\x79')]))))
    write('riff_title', 'lying_sizes',
          riff_seed(b'IART - INAM', b'RIFF' + struct.pack('<I', 0xFFFFFFF0) + b'RMP3' +
                    b'LIST' + struct.pack('<I', 0x7FFFFFFF) + b'INFO' +
                    b'IART' + struct.pack('<I', 5000) + b'Artist\0'))
    write('riff_title', 'plain_mpeg', riff_seed(b'IART - INAM', (b'\xff\xfb\x90\x64' + b'\x55' * 60) * 3))


if __name__ == '__main__':
    main()
