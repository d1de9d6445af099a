#!/usr/bin/env python3
"""Writes a copy of a TrueType font under a family name of its own.

    rename_font.py SOURCE TARGET FAMILY

The application ships the icon font it was built with and asks for it by family name. Under the
font's original name, a copy installed on the system in another format or version could be
chosen instead: the system's WOFF2 copy, decompressed on every load, or one whose code points
differ. The family (name IDs 1, 4 and 16) and the PostScript name (6) are replaced; the tables are
written again with their checksums.
"""
import struct
import sys

FAMILY_IDS = (1, 4, 16)
POSTSCRIPT_ID = 6


def checksum(data):
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def encode(text, platform):
    # Unicode and Windows names are UTF-16BE; Macintosh ones are single bytes.
    return text.encode("utf-16-be") if platform in (0, 3) else text.encode("latin-1")


def renamed_name_table(table, family):
    version, count, storage_start = struct.unpack(">HHH", table[:6])
    if version != 0:
        raise SystemExit("name table format %d is not handled" % version)
    records, strings = [], bytearray()
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(
            ">6H", table[6 + 12 * i:18 + 12 * i])
        value = table[storage_start + offset:storage_start + offset + length]
        if name_id in FAMILY_IDS:
            value = encode(family, platform)
        elif name_id == POSTSCRIPT_ID:
            value = encode(family.replace(" ", "") + "-Regular", platform)
        records.append(struct.pack(">6H", platform, encoding, language, name_id, len(value), len(strings)))
        strings += value
    header = struct.pack(">HHH", 0, count, 6 + 12 * count)
    return header + b"".join(records) + bytes(strings)


def renamed_font(font, family):
    version, count = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = font[offset:offset + length]
    tables[b"name"] = renamed_name_table(tables[b"name"], family)
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"  # checkSumAdjustment, set once the whole file is known
    tables[b"head"] = bytes(head)

    tags = sorted(tables)
    selector = max(e for e in range(16) if 2 ** e <= len(tags))
    search_range = 16 * 2 ** selector
    directory = bytearray(struct.pack(">IHHHH", version, len(tags), search_range, selector,
                                      16 * len(tags) - search_range))
    body = bytearray()
    offset = 12 + 16 * len(tags)
    head_at = None
    for tag in tags:
        data = tables[tag]
        if tag == b"head":
            head_at = offset + len(body)
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    result = bytearray(directory + body)
    adjustment = (0xB1B0AFBA - checksum(bytes(result))) & 0xFFFFFFFF
    result[head_at + 8:head_at + 12] = struct.pack(">I", adjustment)
    return bytes(result)


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: rename_font.py SOURCE TARGET FAMILY")
    source, target, family = sys.argv[1:]
    with open(source, "rb") as f:
        font = f.read()
    with open(target, "wb") as f:
        f.write(renamed_font(font, family))


if __name__ == "__main__":
    main()
