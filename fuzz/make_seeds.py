#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

The encodings are described at the top of NumericFuzz.cpp, Form1Fuzz.cpp,
TextAdmissionFuzz.cpp and TextModelFuzz.cpp.
Seeds give the fuzzer a start on every path: accepted and rejected numbers in
both locales, and click sequences that convert, reject and clear.
Run from anywhere: /usr/bin/python3 fuzz/make_seeds.py
"""
import hashlib
import os

HERE = os.path.dirname(os.path.abspath(__file__))

COMMA, POINT = 0, 1


def numeric_seed(sep, text):
    return bytes([sep]) + text.encode('latin-1')


NUMERIC = [numeric_seed(COMMA, t) for t in [
    '0', '0,5', '23,51', '359,999999', '360', '-1', '+7', ',5', '5,', '1E3', '2,5e-3',
    ' 12,125 ', '\t38\t', '1e-310', '0e999999999', '1,7976931348623157e308', '1e400',
    '1e-400', '2,4703282292062328e-324', '0,30000000000000001665334536937734810635447502136230468749',
    'x', '1.234', '1,2,3', 'inf', 'nan', '0x10', '1 2', '--1', '1e', '',
]] + [numeric_seed(POINT, t) for t in [
    '0.5', '23.51', '180.2', '-0', '1,5', '.5e-5', '9.99999999999999e14', '4.94065645841247E-324',
]] + [
    bytes([COMMA]) + b'1\xff\x95\x035',          # Greek capital epsilon as exponent mark
    bytes([POINT]) + b'12\xa0',                   # trailing no-break space
]

# Form1Fuzz operations.
def click(n):
    return bytes([((n - 1) << 2) | 0])


FIELDS = ['a', 'b', 'c', 'd', 'a2', 'b2', 'c2', 'd2', 'e', 'w', 'f', 'f2',
          'g', 'h', 'i', 'j', 'g2', 'h2', 'i2', 'j2', 'e2(0)', 'e2(1)']
ALPHABET = '01234567890159,.-+eE \txin'  # the ASCII start of kAlphabet


def write(field, text):
    out = bytes([(FIELDS.index(field) << 2) | 1, len(text)])
    for ch in text:
        out += bytes([ALPHABET.index(ch)])
    return out


def write_number(field, whole, fraction_digits='', negative=False):
    form = (len(fraction_digits) + 1 if fraction_digits else 0) | (0x40 if negative else 0)
    out = bytes([(FIELDS.index(field) << 2) | 2, whole & 0xFF, whole >> 8, form])
    return out + bytes(int(d) for d in fraction_digits)


def dms(row, d, m, s, frac):
    fields = ['a', 'b', 'c', 'd'] if row == 1 else ['a2', 'b2', 'c2', 'd2']
    return (write_number(fields[0], d) + write_number(fields[1], m) +
            write_number(fields[2], s) + write_number(fields[3], 0, frac))


FORM1 = [
    bytes([COMMA]) + dms(1, 23, 30, 15, '5') + dms(2, 38, 0, 0, '') + click(1),
    bytes([POINT]) + dms(1, 359, 59, 59, '') + write('d', '1') + dms(2, 360, 59, 59, '') + write('d2', '1') + click(1),
    bytes([COMMA]) + click(1) + click(1) + click(6),
    bytes([COMMA]) + write('a', 'x') + write('b', '75') + click(1),
    bytes([COMMA]) + write_number('f', 23, '51') + write_number('f2', 38, '25') + click(2) + click(5),
    bytes([POINT]) + write_number('f', 180, '2') + write_number('f2', 359, '999999') + click(2),
    bytes([COMMA]) + write_number('f', 1, '', True) + write('f2', '400') + click(2) + click(3) + click(4),
    bytes([COMMA]) + write('f', 'x') + write_number('f2', 12, '3456') + click(2) + click(7) + click(8),
    bytes([POINT]) + write('f', ' ') + click(2),
]


# TextAdmissionFuzz operations.
def units(text):
    data = text.encode('utf-16-le', 'surrogatepass')
    return [data[i] | (data[i + 1] << 8) for i in range(0, len(data), 2)]


def text_operand(text):
    out = bytes([len(units(text))])
    for unit in units(text):
        out += bytes([unit]) if unit < 0xFF else bytes([0xFF, unit & 0xFF, unit >> 8])
    return out


def handler_write(text):
    return bytes([0]) + text_operand(text)


def user_replace(start, end, text):
    return bytes([1, start, end]) + text_operand(text)


TEXT_ADMISSION = [
    bytes([3]) + user_replace(0, 0, '23\r\n') + user_replace(2, 2, '45'),
    bytes([17]) + handler_write('5,6843418860808E-12') + user_replace(19, 19, '9') + user_replace(0, 2, ''),
    bytes([2]) + user_replace(0, 0, '\U0001F600\U0001F600\U0001F600') + user_replace(0, 2, 'ab'),
    bytes([0]) + user_replace(0, 0, 'abc\u2028def') + user_replace(1, 2, 'x\u2029y'),
    bytes([3]) + user_replace(0, 0, '1\ud800') + user_replace(2, 2, '\udc00\U0001F600'),
]


# TextModelFuzz operations. In a text, bytes 1-6 are a surrogate pair, CR,
# LF, LINE SEPARATOR, a lone high surrogate and a combining accent.
PAIR, CR, LF, LSEP, HIGH, ACCENT = (bytes([n]) for n in range(1, 7))


def model_text(*parts):
    data = b''.join(p if isinstance(p, bytes) else p.encode('latin-1') for p in parts)
    return bytes([len(data)]) + data


def model(limit, *ops):
    return bytes([limit]) + b''.join(ops)


TYPE, INSERT, OWN_COPY, BACKSPACE, DELETE, DELETE_WORD, MOVE, CLICK, SELECT, UNDO, REDO, DRAG, CUT = (
    bytes([n]) for n in range(1, 14))
WRITE = bytes([0])

TEXT_MODEL = [
    model(0, TYPE + model_text('ab'), TYPE + model_text(PAIR, 'c'), BACKSPACE, BACKSPACE, UNDO, REDO, UNDO),
    model(0, WRITE + model_text('one two', PAIR, ' three'), SELECT + bytes([5, 7, 0]), OWN_COPY + bytes([1]),
          DRAG + bytes([12]), UNDO, REDO, CUT, UNDO),
    model(0, INSERT + bytes([0, 0]) + model_text('x', ACCENT, 'y', CR, LF, 'z') + bytes([1]),
          MOVE + bytes([0]), MOVE + bytes([4]), MOVE + bytes([3]), DELETE, DELETE, UNDO),
    model(3, TYPE + model_text('ab', PAIR, PAIR), INSERT + bytes([1, 2]) + model_text('xy', LSEP, 'z') + bytes([0]),
          DELETE_WORD + bytes([1]), UNDO, UNDO, REDO),
    model(0, WRITE + model_text('a', HIGH, 'b', PAIR), CLICK + bytes([3, 0]), CLICK + bytes([1, 1]),
          TYPE + model_text('q'), TYPE + model_text('r'), CLICK + bytes([0, 0]), TYPE + model_text('s'), UNDO, UNDO),
]


def store(target, seeds):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    for seed in seeds:
        name = hashlib.sha1(seed).hexdigest()
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(seed)


store('numeric', NUMERIC)
store('form1', FORM1)
store('text_admission', TEXT_ADMISSION)
store('text_model', TEXT_MODEL)
