#!/usr/bin/env python3
"""Writes data/py.txt and the nine scheme files of data/双拼方案 (GBK, CR LF).

Inputs: the syllable list and the two scheme tables in tests/reference/ (UTF-8), and the
character frequencies of the kHanyuPinlu field of Unihan_Readings.txt (Debian package
unicode-data), used only here to choose the key labels:

    python3 tools/schemes/generate.py [/usr/share/unicode/Unihan_Readings.txt.bz2]

A key's label is a common character of GB 2312 level 1 whose syllable has its final on that key,
taken from the key's most frequent final (a label the file already has stays while it is one of
those); a key without a final is labelled by a character whose initial it is. Labels are distinct
within a scheme.
"""
import bz2
import collections
import os
import re
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REF = os.path.join(ROOT, "tests", "reference")
DATA = os.path.join(ROOT, "data")
ORDER = ["鹤氏双拼", "自然码", "智能ABC", "拼音加加", "中文之星", "国标双拼",
         "微软双拼", "搜狗双拼", "紫光双拼"]
KEYS = "abcdefghijklmnopqrstuvwxyz;"


def tsv(name):
    with open(os.path.join(REF, name), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    return rows[1:]


def split(syllable):
    initial = syllable[:2] if syllable[:2] in ("zh", "ch", "sh") else syllable[:1]
    return initial, syllable[len(initial):]


def toneless(reading):
    text = unicodedata.normalize("NFD", reading)
    text = text.replace("u\u0308", "v").replace("U\u0308", "v")
    return "".join(c for c in text if not unicodedata.combining(c)).lower()


def level1(char):
    try:
        b = char.encode("gb2312")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and (0xB0A1 <= b[0] * 256 + b[1] <= 0xD7F9)


def frequencies(path, syllables):
    """char -> (syllable, frequency) of its reading, for characters read one way nearly always."""
    result = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if "\tkHanyuPinlu\t" not in line:
                continue
            code, _, value = line.rstrip("\n").split("\t")
            char = chr(int(code[2:], 16))
            if not level1(char):
                continue
            readings = collections.Counter()
            for r, n in re.findall(r"([^\s(]+)\((\d+)\)", value):
                readings[toneless(r)] += int(n)
            syllable, n = readings.most_common(1)[0]
            # A character read two ways would teach the wrong one half the time.
            if n < 0.9 * sum(readings.values()):
                continue
            if syllable in syllables:
                result[char] = (syllable, n)
    return result


def current_labels(path):
    """key -> label of a scheme file as it stands, so a label that still fits is kept."""
    labels = {}
    if os.path.exists(path):
        for line in open(path, encoding="gbk").read().splitlines():
            text, _, key = line.partition("=")
            if text and "\u4e00" <= text[0] <= "\u9fff":
                labels[key] = text
    return labels


def write(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("gbk"))


def main():
    unihan = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/Unihan_Readings.txt.bz2"
    syllables = [line.strip() for line in open(os.path.join(REF, "syllables.txt"), encoding="utf-8")
                 if line.strip()]
    write(os.path.join(DATA, "py.txt"), syllables)
    layouts = collections.defaultdict(list)
    for scheme, part, key in tsv("layouts.tsv"):
        layouts[scheme].append((part, key))
    whole = collections.defaultdict(list)
    for scheme, syllable, code in tsv("zero-initial.tsv"):
        whole[scheme].append((syllable, code))
    chars = frequencies(unihan, set(syllables))
    zero = {s for s, _ in whole[ORDER[0]]}

    for scheme in ORDER:
        keyof = dict(layouts[scheme])
        # Per key, its finals by frequency, and the characters of each final by frequency.
        final_freq = collections.Counter()
        by_final = collections.defaultdict(list)
        by_initial = collections.defaultdict(list)
        for char, (syllable, n) in chars.items():
            if syllable in zero:
                continue
            initial, final = split(syllable)
            final_freq[final] += n
            by_final[final].append((n, char))
            by_initial[keyof.get(initial, initial)].append((n, char))
        path = os.path.join(DATA, "双拼方案", scheme + ".txt")
        kept = current_labels(path)
        used = set()
        labels = []
        for key in KEYS:
            finals = sorted((p for p, k in layouts[scheme] if k == key and p not in ("zh", "ch", "sh")),
                            key=lambda p: -final_freq[p])
            pools = [sorted(by_final[p], reverse=True) for p in finals]
            if not pools:
                if key == ";":
                    continue
                pools = [sorted(by_initial[key], reverse=True)]
            # Today's label stays while it is a character of the key's most frequent final.
            label = kept.get(key)
            if label not in [c for _, c in pools[0]] or label in used:
                label = next(c for pool in pools for _, c in pool if c not in used)
            used.add(label)
            labels.append(f"{label}={key}")
        lines = [f"{p}={k}" for p, k in layouts[scheme]]
        lines += [f"'{s}={c}" for s, c in whole[scheme]]
        write(path, lines + labels)


if __name__ == "__main__":
    main()
