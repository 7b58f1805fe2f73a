#!/usr/bin/env python3
"""Reference for the accessory JSON reader: python's json module.

json_reference.py texts OUT SEED COUNT
    Writes COUNT generated and mutated texts, one a line: the text's bytes in hex, a tab, and what
    python reads from it in the canonical form below, or REFUSE when python refuses it, reads no
    object or array, or reads something beyond the reader's limits.
json_reference.py canon IN OUT
    IN holds texts, one a line in hex; OUT gets the canonical form of each (as above).

Canonical form: {k:v,...} with keys and strings as s<hex of UTF-8 bytes>, [v,...], i<integer>,
f<%.17g>, T, F, N.
"""
import json
import math
import random
import sys

MAX_DEPTH = 199
MAX_CHILDREN = 200
MAX_KEY = 63
MAX_STRING = 1023
MAX_NUMBER = 1023
INT64 = (-(1 << 63), (1 << 63) - 1)


class Beyond(Exception):
    pass


def utf8(s):
    return s.encode("utf-8", "surrogatepass")


def number_token(kind):
    def parse(tok):
        if len(tok) > MAX_NUMBER:
            raise Beyond()
        if kind is int:
            v = int(tok)
            if not INT64[0] <= v <= INT64[1]:
                raise Beyond()
            return v
        v = float(tok)
        if not math.isfinite(v):
            raise Beyond()
        return v
    return parse


def refuse_constant(_):
    raise Beyond()


def canon(v, depth):
    if isinstance(v, tuple):  # an object: its members in text order
        if depth > MAX_DEPTH or len(v[1]) > MAX_CHILDREN:
            raise Beyond()
        parts = []
        for k, x in v[1]:
            b = utf8(k)
            if len(b) > MAX_KEY or b"\0" in b:
                raise Beyond()
            parts.append("s" + b.hex() + ":" + canon(x, depth + 1))
        return "{" + ",".join(parts) + "}"
    if isinstance(v, list):
        if depth > MAX_DEPTH or len(v) > MAX_CHILDREN:
            raise Beyond()
        return "[" + ",".join(canon(x, depth + 1) for x in v) + "]"
    if isinstance(v, str):
        b = utf8(v)
        if len(b) > MAX_STRING or b"\0" in b:
            raise Beyond()
        return "s" + b.hex()
    if v is True:
        return "T"
    if v is False:
        return "F"
    if v is None:
        return "N"
    if isinstance(v, int):
        return "i%d" % v
    return "f%.17g" % v


def expected(raw):
    try:
        text = raw.decode("utf-8")
        v = json.loads(text, object_pairs_hook=lambda pairs: ("obj", pairs),
                       parse_int=number_token(int), parse_float=number_token(float),
                       parse_constant=refuse_constant)
        if not isinstance(v, (tuple, list)):
            return "REFUSE"
        return canon(v, 1)
    except (ValueError, Beyond, RecursionError):
        return "REFUSE"


def gen_string(r):
    parts = []
    for _ in range(r.choice([0, 1, 3, 8])):
        c = r.random()
        if c < 0.5:
            parts.append(r.choice("abcXYZ 019_-{}[],:/"))
        elif c < 0.6:
            parts.append(r.choice(['\\n', '\\t', '\\"', '\\\\', '\\/', '\\b', '\\f', '\\r']))
        elif c < 0.7:
            parts.append("\\u%04x" % r.choice([0xe9, 0x41, 0x20ac, 0x7f, 0x1f, 0xffff]))
        elif c < 0.75:
            parts.append(r.choice(["\\ud83d\\ude00", "\\ud800", "\\udc00x", "\\ud800\\ud800", "\\ud83d\\ude00",
                                   "\\u0000" if r.random() < 0.1 else "\\u00e9"]))
        elif c < 0.85:
            parts.append(r.choice(["é", "€", "😀", "ß"]))
        elif c < 0.98:
            parts.append("x" * r.choice([10, 20, 40]))
        else:
            parts.append("x" * r.choice([60, 64, 300, 1022, 1024]))
    return '"' + "".join(parts) + '"'


def gen_key(r):
    if r.random() < 0.05:
        return gen_string(r)
    return '"' + "".join(r.choice(["a", "b", "Z", "_", "\\n", "\\u00e9", "é", "x" * 20]) for _ in range(r.randint(0, 3))) + '"'


def gen_number(r):
    c = r.random()
    if c < 0.3:
        return str(r.randint(-1000, 1000))
    if c < 0.45:
        return str(r.choice([INT64[0], INT64[1], 4294967297, -12, 1 << 40]))
    if c < 0.7:
        return r.choice(["-0.25", "0.5", "1e3", "1.5e2", "-2E-3", "1e-400", "123.456e+7", "0.1", "-0", "-0.0",
                         "2.5", "1E+2", "0e0"])
    if c < 0.72:
        return r.choice(["1e400", "-1e400", str(INT64[1] + 1), str(INT64[0] - 1), "1" + "0" * 1030,
                         "1" + "0" * 20])
    return repr(r.uniform(-1e6, 1e6))


def gen_value(r, depth):
    c = r.random()
    if depth < 6 and c < 0.25:
        return gen_container(r, depth + 1)
    if c < 0.5:
        return gen_string(r)
    if c < 0.8:
        return gen_number(r)
    return r.choice(["true", "false", "null"])


def ws(r):
    return r.choice(["", "", " ", "\n", "\t ", "\r\n"])


def gen_container(r, depth):
    n = r.choice([0, 1, 2, 3, 5])
    if r.random() < 0.02:
        n = r.choice([199, 200, 201])
    if r.random() < 0.5:
        items = [ws(r) + gen_key(r) + ws(r) + ":" + ws(r) + gen_value(r, depth) + ws(r) for _ in range(n)]
        return "{" + ",".join(items) + ws(r) + "}"
    items = [ws(r) + gen_value(r, depth) + ws(r) for _ in range(n)]
    return "[" + ",".join(items) + ws(r) + "]"


def gen_text(r):
    c = r.random()
    if c < 0.03:
        d = r.choice([198, 199, 200, 201])
        return "[" * d + "1" + "]" * d
    if c < 0.05:
        d = r.choice([198, 199, 200])
        return '{"a":' * d + "1" + "}" * d
    if c < 0.08:
        return r.choice(["1", '"x"', "true", "NaN", "[NaN]", "[Infinity]", "[-Infinity]", "{}", "[]", "[{}]",
                         '{"a":{},"b":1}', '{"a":[],"b":[[]]}', "", " ", "[1,]", '{"a":1,}', "[01]", "[1.]",
                         "[.5]", "[-]", "[1e]", "{\"a\" 1}", "[1]]", "[1] x"])
    return ws(r) + gen_container(r, 1) + ws(r)


MUTATE = '{}[]",:\\ 0123456789.eE+-truefalsnu\t\n'


def mutate(r, text):
    b = list(text)
    for _ in range(r.choice([1, 1, 2, 4])):
        c = r.random()
        i = r.randrange(len(b) + 1)
        if c < 0.35 and b:
            del b[min(i, len(b) - 1)]
        elif c < 0.7:
            b.insert(i, r.choice(MUTATE))
        elif b:
            b[min(i, len(b) - 1)] = r.choice(MUTATE)
    return "".join(b)


def main():
    if sys.argv[1] == "texts":
        out, seed, count = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
        r = random.Random(seed)
        with open(out, "w") as f:
            for i in range(count):
                t = gen_text(r)
                if i % 2:
                    t = mutate(r, t)
                raw = t.encode("utf-8")
                if i % 7 == 3 and raw:  # a byte that may break the UTF-8
                    k = r.randrange(len(raw))
                    raw = raw[:k] + bytes([r.randrange(0x80, 0x100)]) + raw[k + 1:]
                if b"\0" in raw:
                    continue
                f.write(raw.hex() + "\t" + expected(raw) + "\n")
    else:
        with open(sys.argv[2]) as f, open(sys.argv[3], "w") as o:
            for line in f:
                o.write(expected(bytes.fromhex(line.strip())) + "\n")


if __name__ == "__main__":
    sys.setrecursionlimit(10000)
    main()
