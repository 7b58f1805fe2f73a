#!/usr/bin/env python3
"""Walks sonar recordings as a reader of the card format would, independent of the writer.

sonar_rec.py [--cut] RECORD_FOLDER prints one JSON object per recording (Rnnnnn.DAT with its
folder) and exits 1 when a file breaks the format: a bad sync word, an unknown size class, an index
entry that does not point at a record with the same time, a header that disagrees with the records.
With --cut a recording may end as one cut off does: a last record cut short by the end of its .SON
(counted under "cut", not under "pings"), whole records behind the last index entry (counted under
"unindexed"), and a header that may fall short of the records.
"""
import json
import os
import struct
import sys

SIZES = {0: 0, 1: 1, 2: 4, 3: 8}


CUT_OK = False


def fail(msg):
    print(msg, file=sys.stderr)
    sys.exit(1)


class Cut(Exception):
    pass


def records(son):
    """(offset, fields, samples) of every record of a .SON file; Cut for a last one cut short."""
    at = 0
    while at < len(son):
        start = at
        if len(son) - at < 4:
            if CUT_OK:
                raise Cut()
            fail("cut sync word at %d" % at)
        sync = struct.unpack_from(">I", son, at)[0]
        if sync not in (0xC0DEAB20, 0xC0DEAB21):
            fail("bad sync %08x at %d" % (sync, at))
        at += 4
        fields = {"simulated": sync == 0xC0DEAB20}
        samples = None
        while samples is None:
            if at >= len(son):
                if CUT_OK:
                    raise Cut()
                fail("record at %d has no samples field" % start)
            tag = son[at]
            at += 1
            size, fid = SIZES[tag >> 6], tag & 0x3F
            if fid == 33:
                n = fields.get(32, 0)
                samples = son[at:at + n]
                if len(samples) != n:
                    if CUT_OK:
                        raise Cut()
                    fail("record at %d cut short" % start)
                at += n
                break
            raw = son[at:at + size]
            if len(raw) != size and CUT_OK:
                raise Cut()
            at += size
            fields[fid] = int.from_bytes(raw, "big") if size else None
        yield start, fields, samples


def walk(folder, stem):
    out = {"name": stem, "beams": {}}
    rec_dir = os.path.join(folder, stem)
    total = 0
    last_time = -1
    last_size = 0
    mask = 0
    numbers = []
    cut = 0
    unindexed = 0
    for beam in range(5):
        son_path = os.path.join(rec_dir, "B%03d.SON" % beam)
        idx_path = os.path.join(rec_dir, "B%03d.IDX" % beam)
        if not os.path.exists(son_path):
            continue
        son = open(son_path, "rb").read()
        idx = open(idx_path, "rb").read()
        if len(idx) % 8:
            fail("%s: %d bytes is no whole number of entries" % (idx_path, len(idx)))
        recs = []
        try:
            for r in records(son):
                recs.append(r)
        except Cut:
            cut += 1
        entries = len(idx) // 8
        if len(recs) != entries and not (CUT_OK and entries < len(recs)):
            fail("%s: %d records, %d index entries" % (son_path, len(recs), entries))
        unindexed += len(recs) - entries
        for i, (offset, fields, samples) in enumerate(recs):
            if i >= entries:
                numbers.append((fields[0], fields[1], None, offset))
                continue
            t, o = struct.unpack_from(">II", idx, i * 8)
            if o != offset or t != fields[1]:
                fail("%s entry %d: (%d, %d) but record (%d, %d)" % (idx_path, i, t, o, fields[1], offset))
            if fields[16] != beam:
                fail("%s: record of file beam %d" % (son_path, fields[16]))
            numbers.append((fields[0], fields[1], len(son) if i == len(recs) - 1 else None, offset))
        mask |= 1 << beam
        total += len(recs)
        out["beams"][beam] = [{"number": f[0], "time": f[1], "heading": f[4], "speed": f[5], "depth": f[7],
                               "transducer": f[17], "frequency": f[18], "samples": len(s),
                               "simulated": f["simulated"]} for _, f, s in recs]
    numbers.sort()
    # A power cut may lose the pings of one beam that had not reached the card yet.
    if [n[0] for n in numbers] != list(range(len(numbers))) and not (
            CUT_OK and len({n[0] for n in numbers}) == len(numbers)):
        fail("%s: ping numbers are not 0..%d" % (stem, len(numbers) - 1))
    if numbers:
        last_time = numbers[-1][1]
    dat = open(os.path.join(folder, stem + ".DAT"), "rb").read()
    out["pings"] = total
    out["cut"] = cut
    out["unindexed"] = unindexed
    if not dat:
        out["header"] = None
        return out
    if len(dat) != 64:
        fail("%s.DAT: %d bytes" % (stem, len(dat)))
    (version, water, volts, wp_valid, model, temp, pressure) = struct.unpack_from(">BBBBIII", dat, 0)
    name = dat[32:44].split(b"\0")[0].decode("ascii", "replace")
    pings, total_ms, ping_size, first_period, beam_mask = struct.unpack_from(">IIIII", dat, 44)
    if version != 193:
        fail("%s.DAT: version %d" % (stem, version))
    if (pings != total or total_ms != last_time or (beam_mask & 0x1F) != mask) and not CUT_OK:
        fail("%s.DAT: %d pings, %d ms, mask %x; the files hold %d, %d, %x"
             % (stem, pings, total_ms, beam_mask, total, last_time, mask))
    if name != stem + ".SON":
        fail("%s.DAT: name %r" % (stem, name))
    out["header"] = {"pings": pings, "total_ms": total_ms, "ping_size": ping_size,
                     "first_period": first_period, "beam_mask": beam_mask, "model": model,
                     "waypoint_valid": wp_valid}
    return out


def main():
    global CUT_OK
    args = sys.argv[1:]
    if args and args[0] == "--cut":
        CUT_OK = True
        args = args[1:]
    folder = args[0]
    for entry in sorted(os.listdir(folder)):
        if entry.upper().endswith(".DAT") and entry[:1] in "Rr":
            print(json.dumps(walk(folder, entry[:-4])))


if __name__ == "__main__":
    main()
