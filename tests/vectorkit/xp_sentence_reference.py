#!/usr/bin/env python3
"""A composer of the object descriptions' sentences and detailed lines of our own, written from the
templates of the phrase constructors, the rules and the master/slave sentences, over the texts that
`xp_compose tables` exports. It renders random descriptions (every slot, rule and master/slave
combination, five languages, every depth unit) and compares them with `xp_compose render`:

    xp_sentence_reference.py --compose build/tools/xp_compose [--count N] [--seed S]

Exit status 0 when every sentence and line is identical byte for byte; otherwise the first
differences are printed.
"""

import argparse
import math
import random
import struct
import subprocess
import sys
from decimal import ROUND_FLOOR, Decimal

# Attribute codes.
BCNSHP, BOYSHP, CATCAM, CATFOG, CATLMK, COLOUR, DRVAL1, DRVAL2, DUNITS = 1, 2, 11, 26, 36, 72, 82, 83, 84
FUNCTN, HORCLR, LITCHR, OBJNAM, RESTRN, SIGPER, TOPSHP, VALNMR, VALSOU = 89, 92, 101, 109, 120, 128, 135, 142, 143
VERCLR, WATLEV = 146, 151
ADDRESS = [(109, " "), (221, " - "), (223, " "), (224, " "), (226, " "), (225, " "), (106, " "), (202, "")]

RULE21 = {19: 89, 101: 47, 131: 62}
RULE25 = {94: 39, 97: 43}
RULE28 = {96: 42, 159: 70}
RULE31 = {4: 8, 18: 10, 39: 20, 43: 21, 44: 23, 59: 24, 62: 29, 65: 30, 66: 31, 67: 32, 107: 48, 108: 49,
          112: 51, 123: 54, 124: 55, 125: 56, 128: 59, 129: 60, 130: 61, 134: 57}
RULE32 = {2: 7, 3: 99, 22: 12, 24: 120, 28: 14, 29: 15, 30: 16, 33: 18, 35: 19, 45: 22, 52: 120, 68: 120,
          69: 120, 77: 37, 95: 41, 98: 44, 100: 45, 102: 120, 106: 120, 118: 5, 126: 108, 127: 58, 132: 63,
          133: 63, 137: 120, 144: 6, 148: 120, 149: 120, 150: 120, 155: 67, 157: 68, 158: 69}
RULE33 = {1: 7, 92: 38, 93: 40, 99: 48, 120: 52}
RULE34 = {42: (138, 84), 75: (85, 96), 141: (82, 84)}

F32 = {k: struct.unpack("f", struct.pack("f", v))[0]
       for k, v in {"m_ft": 3.28084, "m_fm": 0.54702, "ft_m": 0.3048, "ft_fm": 0.16667, "fm_m": 1.8288}.items()}


def half_up(value, width, decimals):
    """"% W.Df": the value scaled by 10^D, rounded half up, blanks in front to the width."""
    scaled = value * 10 ** decimals
    negative = scaled < 0
    n = int((Decimal(abs(scaled)) + Decimal("0.5")).to_integral_value(rounding=ROUND_FLOOR))
    digits = str(n).rjust(decimals + 1, "0")
    text = digits[:-decimals] + "." + digits[-decimals:] if decimals else digits
    text = ("-" if negative else "") + text
    return text.rjust(width)


def int32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


class Composer:
    def __init__(self, tables):
        self.t = tables

    def setup(self, lang, depth, entries, relation):
        self.lang = lang if 0 <= lang <= 4 else 0
        self.L = self.t["languages"][self.lang]
        self.depth = depth
        self.e = entries  # [kind, code, type, value]
        self.rel = relation

    # ----------------------------------------------------------------------------- texts

    def word(self, n):
        return self.L["words"][n - 1] if 1 <= n <= 198 else ""

    def short(self, code):
        return self.L["short"][code] if 0 <= code < 256 else ""

    def enum_text(self, attribute, v):
        return self.L["enums"].get(f"{attribute}/{v}")

    def name_text(self, ident):
        return self.L["system_ids"][ident] if 0 <= ident <= 8 else ""

    def search(self, obj, attribute):
        """(found, index) as the store's search: the first entry of the code, then its attributes."""
        n = min(len(self.e), 100)
        if n < 1:
            return False, -1
        match = next((i for i in range(n) if self.e[i][1] == obj), None)
        if match is None:
            return False, n - 1
        last = match
        for i in range(match + 1, n):
            if self.e[i][0] == 0:
                break
            last = i
            if self.e[i][1] == attribute:
                return True, i
        return False, last

    def find(self, obj, attribute):
        found, i = self.search(obj, attribute)
        return i if found else None

    @staticmethod
    def number_text(d):
        if not math.isfinite(d):
            return ""
        if d == math.trunc(d) and -2147483648 <= d <= 2147483647:
            return str(int(d))
        return half_up(d, 4, 2)

    def value_text(self, obj, attribute, i):
        kind, code, typ, v = self.e[i]
        if typ == 1:
            text = self.enum_text(attribute, v) or ""
        elif typ == 2:
            text = (self.enum_text(attribute, v[1][0]) or "") if v[0] > 0 else ""
        elif typ == 4:
            text = self.number_text(v)
        elif typ in (5, 6):
            text = str(int32(v))
        elif typ == 7:
            text = v[:max(0, min(15, len(v)))]
        elif typ == 8:
            text = self.name_text(v)
        else:
            text = ""
        if obj != 214 and text[:1].isascii() and text[:1].isupper():
            text = text[0].lower() + text[1:]
        return text

    def measured(self, i):
        """(number, label) of entry i in the user's depth unit."""
        kind, code, typ, v = self.e[i]
        d = v if typ == 4 else 0.0
        unit = kind >> 4
        if unit in (2, 3, 4):
            if self.depth not in (1, 2, 3):
                return "0", ""
            conv = {(2, 2): F32["m_ft"], (2, 3): F32["m_fm"], (3, 1): F32["ft_m"], (3, 3): F32["ft_fm"],
                    (4, 1): F32["fm_m"], (4, 2): 6.0}.get((unit, self.depth))
            if conv is not None:
                d = d * conv
            label = self.t["unit_labels"][self.depth + 1]
        else:
            label = self.t["unit_labels"][unit] if unit < len(self.t["unit_labels"]) else ""
        return self.number_text(d), label

    def name_of(self, obj):
        i = self.find(obj, OBJNAM)
        return None if i is None else self.name_text(self.e[i][3] & 0xFFFFFFFF)

    @staticmethod
    def quoted(name):
        if name is None:
            return ""
        return name if name.startswith('"') else ' "' + name + '"'

    # ----------------------------------------------------------------------------- phrase constructors

    def colour_words(self, value, base):
        count, codes = value
        n = min(15, max(1, count))
        if any(not 1 <= c <= 13 for c in codes[:n]):
            return None
        return "-".join(self.word(base + c) for c in codes[:n])

    def enum_word(self, obj, attribute, base, hi):
        i = self.find(obj, attribute)
        if i is None:
            return None
        v = self.e[i][3] & 0xFF
        return self.word(base + v) if 1 <= v <= hi else None

    def light_values(self):
        def number(attribute):
            i = self.find(71, attribute)
            if i is None or self.e[i][2] not in (4, 5, 6):
                return None
            typ, v = self.e[i][2], self.e[i][3]
            return v if typ == 4 else float(int32(v)) if typ == 5 else float(v & 0xFFFFFFFF)

        ci = self.find(71, LITCHR)
        oi = self.find(71, COLOUR)
        return (None if ci is None else self.e[ci][3] & 0xFF, None if oi is None else self.e[oi][3],
                number(SIGPER), number(VALNMR))

    @staticmethod
    def light_number(d):
        if d is None or not math.isfinite(d):
            return None
        if d == math.trunc(d) and -2147483648 <= d <= 2147483647:
            return str(int(d))
        return half_up(d, 3, 1)

    def slot(self, k):
        """Slot k of the current language, or None when it writes nothing."""
        lang = self.lang
        W = self.word
        b = self.e[0][1] & 0xFF if self.e else 0
        if k == 0:
            return self.short(b)
        fixed = {14: [12, 12, 12, 13, 13], 15: [14, 14, 14, 13, 14], 16: [1] * 5, 21: [9] * 5}
        if k in fixed:
            return W(fixed[k][lang])
        front = lang in (0, 3)  # English and German: colours and categories before the noun

        def opt(*pieces):  # a bracket: all or nothing
            return "" if any(p is None for p in pieces) else "".join(pieces)

        def colour_of(obj, base):
            i = self.find(obj, COLOUR)
            return None if i is None else self.colour_words(self.e[i][3], base)

        def name(obj):  # the constructors' N: the blank is the template's
            if self.find(obj, OBJNAM) is None:
                return None
            text = self.name_of(obj)
            return text if text.startswith('"') else '"' + text + '"'

        if k in (1, 2):
            noun = W(117 + b) if k == 1 and 11 <= b <= 16 else W(129 + b) if k == 2 and 5 <= b <= 9 else ""
            shape = self.enum_word(b, BOYSHP, 149, 8) if k == 1 else self.enum_word(b, BCNSHP, 157, 7)
            c = colour_of(b, 41 if k == 1 else 54)
            if front:
                return opt(c, " ") + noun + opt(" ", shape) + opt(" ", name(b))
            return noun + opt(" ", shape) + opt(" ", c) + opt(" ", name(b))
        if k == 9:
            if self.find(56, CATFOG) is None:
                return None
            w = self.enum_word(56, CATFOG, 117, 10) or ""
            return w + " " + W(9) if front else W(9) + " " + w
        if k == 10:
            c, shape = colour_of(143, 67), self.enum_word(143, TOPSHP, 164, 34)
            if front:
                return opt(c, " ") + W(11) + opt(shape) + W(1)
            return W(11) + opt(" ", c) + opt(shape) + W(1)
        if k == 11:
            c = colour_of(40, 80)
            return opt(c, " ") + W(10) + opt(" ", name(40)) if front else W(10) + opt(" ", c) + opt(" ", name(40))
        if k in (12, 13):
            obj, noun = (11, W(128)) if k == 12 else (5, W(134))
            cat = self.enum_word(obj, CATCAM, 138, 4)
            return opt(cat) + " " + noun + opt(" ", name(obj)) if front else noun + opt(" ", cat) + opt(" ", name(obj))
        return self.light_slot(k, lang)

    def light_slot(self, k, lang):
        W = self.word
        ch, colours, period, rng = self.light_values()
        K = None if ch is None or not 1 <= ch <= 29 else W((92 if ch <= 20 else 88) + ch)
        C28 = None if colours is None else self.colour_words(colours, 28)
        C15 = None if colours is None else self.colour_words(colours, 15)
        P, R = self.light_number(period), self.light_number(rng)

        def o(*pieces):
            return "" if any(p is None for p in pieces) else "".join(pieces)

        s = " "
        if lang == 0:
            t = {3: o(C28, s) + o(K) + s + W(3) + s + W(13) + s + W(4) + o(s, P) + s + W(5) + s + W(14) + s + W(6)
                 + o(s, R) + s + W(7),
                 4: o(C28, s) + o(K) + s + W(3) + s + W(13) + s + W(4) + o(s, P) + s + W(5),
                 5: o(C28, s) + o(K) + s + W(3) + s + W(13) + s + W(6) + o(s, R) + s + W(7),
                 6: o(C28, s) + o(K) + s + W(3),
                 7: o(C15, s) + W(8) + s + W(13) + s + W(6) + o(s, R) + s + W(7),
                 8: o(C15, s) + W(8),
                 17: o(K, s) + W(3) + s + W(13) + s + W(4) + o(s, P) + s + W(5),
                 18: o(K, s) + W(3), 19: W(8), 20: W(3)}
        elif lang == 3:
            t = {3: o(C28, s) + o(K) + s + W(4) + o(s, P) + s + W(5) + s + W(6) + o(s, R) + s + W(7),
                 4: o(C28, s) + o(K) + s + W(4) + o(s, P) + s + W(5),
                 5: o(C28, s) + o(K) + s + W(6) + o(s, R) + s + W(7),
                 6: o(C28, s) + o(K),
                 7: o(C15, s) + W(8) + s + W(6) + o(s, R) + s + W(7),
                 8: o(C15, s) + W(8),
                 17: o(K, s) + W(4) + o(s, P) + s + W(5),
                 18: o(K), 19: W(8), 20: W(3)}
        else:
            join = W(13) if lang in (1, 2) else W(15)  # French and Spanish "with", Italian its W15
            t = {3: W(3) + o(s, K) + o(s, C28) + s + join + s + W(4) + o(s, P) + s + W(5) + s + W(14) + s + W(6)
                 + o(s, R) + s + W(7),
                 4: W(3) + o(s, K) + o(s, C28) + s + join + s + W(4) + o(s, P) + s + W(5),
                 5: W(3) + o(s, K) + o(s, C28) + s + join + s + W(6) + o(s, R) + s + W(7),
                 6: W(3) + o(s, K) + o(s, C28),
                 7: W(8) + o(s, C15) + s + join + s + W(6) + o(s, R) + s + W(7),
                 8: W(8) + o(s, C15),
                 17: W(3) + o(s, K) + s + join + s + W(4) + o(s, P) + s + W(5),
                 18: W(3) + o(s, K), 19: W(8), 20: W(3)}
            if lang in (1, 2):
                for slot in (3, 19, 20):
                    t[slot] = W(15) + s + t[slot]
        return t[k]

    # ----------------------------------------------------------------------------- rules

    def attrib(self, obj, attribute):
        found, i = self.search(obj, attribute)
        return (attribute, i) if found else None

    def V(self, obj, a):
        return self.value_text(obj, a[0], a[1])

    def LMU(self, a):
        number, label = self.measured(a[1])
        return self.L["attribute_names"][a[0] & 0xFF] + ":" + number + " " + label

    def p09(self, obj):
        text = self.short(obj)
        name = self.name_of(obj)
        if name is not None:
            if name.startswith('"'):
                text = (text + name)[:1020]
            else:
                text = (text + ' "' + name)[:1020] + '"'
        return text

    def phrase(self, n, obj, a=None, b=None, c=None):
        S, N = self.short(obj), self.quoted(self.name_of(obj))
        if n == 1:
            return (S + N + " (" + (self.V(obj, a) if a else "") + (", " + self.LMU(b) if b else "")
                    + (", " + self.V(obj, c) if c else "") + ")")
        if n == 2:
            return S + N + " (" + (self.LMU(a) if a else "") + (", " + self.LMU(b) if b else "") + ")"
        if n == 3:
            ma, label = self.measured(a[1]) if a else ("", "")
            mb = "-" + self.measured(b[1])[0] if b else ""
            return S + N + " (" + ma + mb + " " + (self.V(obj, c) + " " if c else "") + label + ")"
        if n == 4:
            return (self.V(obj, a) if a else "") + N
        if n == 5:
            return S + N + (" (" + self.V(obj, a) + ")" if a else "")
        if n == 6:
            va = self.V(obj, a) if a else None
            vb = self.V(obj, b) if b else None
            return S + N + " (" + (va or "") + ((", " if va is not None else "") + vb if vb is not None else "") + ")"
        if n == 7:
            ma, label = self.measured(a[1])
            return S + N + " (" + ma + (" " + self.V(obj, b) if b else "") + " " + label + ")"
        if n == 10:
            return (self.V(obj, a) if a else "") + N + (" (" + self.V(obj, b) + ")" if b else "")
        raise ValueError(n)

    def rule(self, obj):
        A = self.attrib

        def colours(o):
            i = self.find(o, COLOUR)
            return i is not None and self.e[i][3][0] >= 1

        def slot_or_36(ok, k):
            return self.slot(k) if ok else self.p09(obj)

        if obj in (12, 13, 14, 15, 16):
            return slot_or_36(colours(obj), 1)
        if obj in (6, 7, 8, 9):
            return slot_or_36(colours(obj), 2)
        if obj == 40:
            return slot_or_36(colours(obj), 11)
        if obj in (11, 5):
            return slot_or_36(A(obj, CATCAM) is not None, 12 if obj == 11 else 13)
        if obj == 71:
            ch, col, period, rng = self.light_values()
            if ch is None:
                return self.slot(20)
            if col is not None and col[0] < 1:
                return self.p09(obj)
            if ch == 1:
                return self.slot(19 if col is None else 7 if rng is not None else 8)
            if col is None:
                return self.slot(17 if period is not None else 18)
            return self.slot({(1, 1): 3, (1, 0): 4, (0, 1): 5, (0, 0): 6}[(period is not None, rng is not None)])
        if obj == 56:
            text = self.slot(9 if A(56, CATFOG) else 21)
            return text
        if obj == 143:
            return slot_or_36(A(obj, TOPSHP) is not None and colours(obj), 10)
        if obj == 76:
            cat, fn = A(obj, CATLMK), A(obj, FUNCTN)
            return self.phrase(10, obj, cat, fn) if cat else self.phrase(5, obj, fn)
        if obj in RULE21 or obj in RULE32:
            a = A(obj, (RULE21 | RULE32)[obj])
            return self.phrase(5, obj, a) if a else self.p09(obj)
        if obj in (17, 25, 103):
            a = A(obj, VERCLR)
            return self.phrase(2, obj, a, A(obj, HORCLR)) if a else self.p09(obj)
        if obj in RULE25 or obj in RULE31:
            a = A(obj, (RULE25 | RULE31)[obj])
            return self.phrase(4, obj, a) if a else self.p09(obj)
        if obj in (72, 73):
            return self.p09(obj)
        if obj in RULE28:
            a = A(obj, RULE28[obj])
            return self.phrase(1, obj, a, A(obj, VALSOU), A(obj, WATLEV)) if a else self.p09(obj)
        if obj in (26, 41, 46, 104):
            a = A(obj, DRVAL1)
            return self.phrase(3, obj, a, A(obj, DRVAL2), A(obj, DUNITS)) if a else self.p09(obj)
        if obj in RULE33:
            a, b = A(obj, RESTRN), A(obj, RULE33[obj])
            return self.phrase(6, obj, a, b) if a or b else self.p09(obj)
        if obj in RULE34:
            a = A(obj, RULE34[obj][0])
            return self.phrase(7, obj, a, A(obj, RULE34[obj][1])) if a else self.p09(obj)
        if 81 <= obj <= 90:
            return ""
        if obj == 154:
            text = self.L["entries"]["1408"]
            i = self.find(154, WATLEV)
            if i is not None and self.e[i][3] & 0xFF in (3, 4, 5):
                text += " (" + self.value_text(154, WATLEV, i) + ")"
            return text
        if obj == 214:
            text = ""
            for attribute, follow in ADDRESS:
                i = self.find(214, attribute)
                if i is not None:
                    text += self.value_text(214, attribute, i) + follow
            return text
        return self.p09(obj)

    # ----------------------------------------------------------------------------- sentences

    @staticmethod
    def upper(text):
        return text[0].upper() + text[1:] if text[:1].isascii() and text[:1].islower() else text

    def sentence(self):
        obj = self.e[0][1] & 0xFF
        if not self.rel[0]:
            return self.upper(self.rule(obj) + self.slot(16))
        key = tuple(self.rel[1:])
        C14, C15, C16 = self.slot(14), self.slot(15), self.slot(16)
        M = self.rule(obj)
        L = F = T = P = ""
        if key[1]:
            L = self.rule(71)
        if key[2]:
            F = self.rule(56)
        if key[3]:
            T = self.upper(self.rule(143))
        table = {(0, 0, 0, 0): M + C16,
                 (1, 1, 0, 0): M + " " + C14 + " " + L + C16,
                 (1, 0, 1, 0): M + " " + C14 + " " + F + C16,
                 (1, 0, 0, 1): M + C16 + " " + T,
                 (2, 1, 0, 1): M + " " + C14 + " " + L + C16 + " " + T,
                 (2, 0, 1, 1): M + " " + C14 + " " + F + C16 + " " + T,
                 (2, 1, 1, 0): M + " " + C14 + " " + L + " " + C15 + " " + F + C16,
                 (3, 1, 1, 1): M + " " + C14 + " " + L + " " + C15 + " " + F + C16 + " " + T}
        if key == (1, 0, 0, 0):
            P = self.upper(self.rule(213))
            return self.upper(M + C16 + " " + P)
        if key not in table:
            return None
        return self.upper(table[key])

    def lines(self):
        out = []
        first = self.e[0][1]
        for i, (kind, code, typ, v) in enumerate(self.e):
            n = min(15, v[0]) if (kind & 0x0F) == 1 and typ == 2 else 1
            for k in range(max(1, n)):
                out.append(self.line(i, k, first))
        return out

    def line(self, i, position, first):
        kind, code, typ, v = self.e[i]
        label = None if first == 214 else self.L["attribute_names"][code & 0xFF]
        if kind == 0:
            return self.layout(None, self.short(code), 0)
        if (kind & 0x0F) != 1:
            ids = self.L["system_ids"]
            return self.layout(label, ids[v] if 0 <= v < len(ids) else "", 1)
        s = self.t["storage"].get(str(code), "?")
        text = None
        if s in "AS":
            text = v[:15]
        elif s in "BT":
            text = self.name_text(v)
        elif s == "G":
            text = self.L["entries"]["3"]
        elif s in "HJKM":
            number, unit = self.measured(i)
            text = number + " " + unit
        elif s in "INOP":
            text = str(int32(v))
        elif s == "L":
            if 0 <= position < min(15, v[0]):
                text = self.enum_text(code, v[1][position])
        elif s == "E":
            text = self.enum_text(code, v)
        if text is None:
            text = self.L["entries"]["2"]
        return self.layout(label, text, 1)

    @staticmethod
    def layout(label, text, indent):
        if indent + 3 + len(text) >= 1024:
            return ""
        line = " " * max(0, indent) + (" " + label + ": " if label is not None else "") + text
        return line[:1023]


# ----------------------------------------------------------------------------- random descriptions

TYPE_OF = {"E": 1, "L": 2, "H": 4, "J": 4, "K": 4, "M": 4, "I": 5, "N": 5, "O": 5, "P": 5, "A": 7, "S": 7,
           "B": 8, "T": 8}
MASTERS = [12, 13, 14, 15, 16, 11, 6, 7, 8, 9, 5, 40, 76, 19, 101, 131, 17, 94, 97, 72, 73, 159]
SINGLES = MASTERS + [71, 56, 143, 213, 214, 215, 1, 92, 93, 99, 120, 42, 75, 141, 26, 41, 46, 104, 25, 103, 96,
                     154, 83, 85, 0, 200, 230] + list(RULE31) + list(RULE32)
OBJECT_ATTRIBUTES = {
    71: [LITCHR, COLOUR, SIGPER, VALNMR, OBJNAM], 56: [CATFOG, OBJNAM], 143: [COLOUR, TOPSHP, OBJNAM],
    213: [OBJNAM], 214: [OBJNAM, 221, 223, 224, 226, 225, 106, 202, 204],
}
COMMON = [COLOUR, OBJNAM, BOYSHP, BCNSHP, CATCAM, CATLMK, FUNCTN, VERCLR, HORCLR, VALSOU, WATLEV, DRVAL1,
          DRVAL2, DUNITS, RESTRN, 84, 85, 96, 138]


class Generator:
    def __init__(self, tables, rnd):
        self.t = tables
        self.r = rnd

    def value(self, attribute):
        r = self.r
        typ = TYPE_OF.get(self.t["storage"].get(str(attribute), "?"))
        if typ is None:
            return None
        if typ == 1:
            return typ, r.choice([r.randint(0, 12), r.randint(0, 40), r.randint(0, 255)])
        if typ == 2:
            n = r.choice([0, 1, 2, 3, 6, 15, r.randint(0, 15)])
            count = r.choice([n, n, n, r.randint(-2, 20)])
            return typ, (count, [r.choice([r.randint(1, 13), r.randint(0, 15)]) for _ in range(15)] if n else [0] * 15)
        if typ == 4:
            return typ, r.choice([r.randint(0, 40), r.randint(-400, 4000) * 0.05, r.uniform(-50, 700),
                                  r.randint(0, 200) * 0.25, float("inf")])
        if typ == 5:
            return typ, r.randint(-100000, 100000)
        if typ == 7:
            return typ, "".join(r.choice("Abc Def0129-") for _ in range(r.randint(0, 15)))
        return typ, r.randint(0, 9)

    def entries(self, obj, out, first_code=None):
        r = self.r
        out.append([0, obj, 0, 0])
        pool = OBJECT_ATTRIBUTES.get(obj, []) + COMMON
        table = RULE21 | RULE25 | RULE28 | RULE31 | RULE32 | RULE33
        if obj in table:
            pool = pool + [table[obj]] * 3
        if obj in RULE34:
            pool = pool + list(RULE34[obj]) * 3
        for attribute in r.sample(pool, r.randint(0, min(len(pool), 7))):
            v = self.value(attribute)
            if v is None:
                continue
            typ, value = v
            if attribute in (SIGPER, VALNMR) and r.random() < 0.15:
                typ, value = r.choice([(5, r.randint(-5, 50)), (6, r.randint(0, 50)), (1, 3)])
            kind = 1 | (r.choice([0, 2, 2, 3, 4, 7, 10]) << 4 if typ == 4 else 0)
            if attribute != COLOUR and r.random() < 0.05:
                kind, typ, value = r.choice([2, 3]), 5, r.choice([1, 2])
            out.append([kind, attribute, typ, value])

    def description(self):
        r = self.r
        lang, depth = r.randint(0, 5), r.randint(0, 4)
        e = []
        if r.random() < 0.45:
            master = r.choice(MASTERS)
            self.entries(master, e)
            slaves = [s for s in (71, 56, 143) if r.random() < 0.6]
            if r.random() < 0.15:
                slaves = [213]
            for s in slaves:
                self.entries(s, e)
            rel = [1, len(slaves), int(71 in slaves), int(56 in slaves), int(143 in slaves)]
            if r.random() < 0.1:
                rel = [1, r.randint(0, 4), r.randint(0, 1), r.randint(0, 1), r.randint(0, 1)]
        else:
            self.entries(r.choice(SINGLES), e)
            rel = [0, 0, 0, 0, 0]
        return lang, depth, rel, e


def encode(lang, depth, rel, entries):
    parts = [str(lang), str(depth)] + [str(x) for x in rel]
    for kind, code, typ, v in entries:
        if typ == 2:
            value = "/".join([str(v[0])] + [str(c) for c in v[1]])
        elif typ == 4:
            value = float(v).hex()
        elif typ == 7:
            value = v.encode("latin-1").hex()
        else:
            value = str(v)
        parts.append(f"{kind}:{code}:{typ}:{value}")
    return " ".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--compose", required=True)
    parser.add_argument("--count", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=94)
    a = parser.parse_args()
    import json
    tables = json.loads(subprocess.run([a.compose, "tables"], capture_output=True, check=True).stdout.decode("latin-1"))
    rnd = random.Random(a.seed)
    gen = Generator(tables, rnd)
    descriptions = [gen.description() for _ in range(a.count)]
    text = "\n".join(encode(*d) for d in descriptions) + "\n"
    out = subprocess.run([a.compose, "render"], input=text.encode("latin-1"), capture_output=True, check=True)
    blocks, block = [], []
    for line in out.stdout.decode("latin-1").split("\n"):
        if line == "E":
            blocks.append(block)
            block = []
        else:
            block.append(line)
    c = Composer(tables)
    problems = 0
    for n, (lang, depth, rel, entries) in enumerate(descriptions):
        c.setup(lang, depth, entries, rel)
        theirs = blocks[n]
        sentence = c.sentence()
        ours = ["S\t" + (sentence if sentence is not None else "")] + ["D\t" + line for line in c.lines()]
        if sentence is None:
            theirs[0] = "S\t"  # no rule: the buffer is the caller's
        if ours != theirs:
            problems += 1
            if problems <= 5:
                print("description", encode(lang, depth, rel, entries))
                for x, y in zip(ours + [""] * 9, theirs + [""] * 9):
                    if x != y:
                        print("  ours  ", repr(x))
                        print("  theirs", repr(y))
    print(f"{len(descriptions)} descriptions, {problems} differ")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
