#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes conversions.tsv: field texts before and after a click on each
conversion button, computed here without the C++ code.

Python's float is an IEEE 754 double with every operation rounded to nearest,
and float() reads a decimal text correctly rounded, so the handlers' arithmetic
is redone step by step in the same order; '%.15G' writes 15 significant
digits as the result fields expect. Whether a text is numeric is decided by
a regular expression for the accepted grammar (blanks, sign, digits with one
separator, exponent), followed by float(); a value that overflows or rounds
to zero is not numeric.

Deterministic: the same file every run.
    /usr/bin/python3 tests/oracle/make_conversions.py > tests/oracle/conversions.tsv
"""
import math
import random
import re
import sys

EARLIER = 'earlier'  # what the result and output fields hold before a click

UPPER_INPUTS = ['a', 'b', 'c', 'd', 'a2', 'b2', 'c2', 'd2']
UPPER_RANGE_ORDER = ['a', 'a2', 'b', 'b2', 'c', 'c2', 'd', 'd2']
HIGHEST = {'a': 360.0, 'a2': 360.0, 'b': 59.0, 'b2': 59.0, 'c': 59.0, 'c2': 59.0, 'd': 1.0, 'd2': 1.0}
LOWER_OUTPUTS = ['g', 'h', 'i', 'j', 'g2', 'h2', 'i2', 'j2']


# --- numeric texts -----------------------------------------------------------

def number(text, sep):
    """The double a text denotes in a locale with separator `sep`, or None."""
    body = text.strip(' \t')
    s = re.escape(sep)
    m = re.fullmatch(r'[+-]?(?:[0-9]+(?:%s[0-9]*)?|%s[0-9]+)(?:[eE][+-]?[0-9]+)?' % (s, s), body, re.ASCII)
    if not m:
        return None
    mantissa = re.match(r'[+-]?([0-9%s]*)' % s, body).group(1)
    value = float(body.replace(sep, '.'))
    if math.isinf(value):
        return None                          # overflows a double
    if value == 0.0 and mantissa.strip('0' + sep):
        return None                          # a non-zero number that rounds to zero
    return value


def written(x, sep):
    """Fifteen significant digits, trailing zeros dropped, separator swapped."""
    if x == 0.0:
        return '0'
    return ('%.15G' % x).replace('.', sep)


def in_locale(comma_text, sep):
    """Texts below are written for the comma locale; the point locale swaps
    ',' and '.', so '.' stays the separator that is not the locale's."""
    if sep == ',':
        return comma_text
    return comma_text.translate(str.maketrans({',': '.', '.': ','}))


# --- the two handlers --------------------------------------------------------

def dms_to_decimal(inputs, sep):
    """inputs: texts of a ... d2. Returns the texts of a ... d2, e, w after the click."""
    t = dict(inputs)
    bad_entry = False
    for f in UPPER_INPUTS:
        if number(t[f], sep) is None:
            t[f] = ''
            bad_entry = True
    for f in UPPER_INPUTS:
        if t[f] == '':
            t[f] = '0'
    out_of_range = False
    for f in UPPER_RANGE_ORDER:
        v = number(t[f], sep)
        if v < 0.0 or v > HIGHEST[f]:
            out_of_range = True
            t[f] = ''
    if bad_entry or out_of_range:
        e = w = EARLIER
    else:
        def decimal(deg, mins, secs, frac):
            A, B, C, D = (number(t[f], sep) for f in (deg, mins, secs, frac))
            T = (B * 60.0 + C) + D
            return A + T / 3600.0
        e = written(decimal('a', 'b', 'c', 'd'), sep)
        w = written(decimal('a2', 'b2', 'c2', 'd2'), sep)
    return [t[f] for f in UPPER_INPUTS] + [e, w]


def split(v, sep):
    D = float(math.floor(v))
    R = (v - D) * 3600.0
    M = float(math.floor(R / 60.0))
    S = R - M * 60.0
    whole = float(math.floor(S))
    return [written(D, sep), written(M, sep), written(whole, sep), written(S - whole, sep)]


def decimal_to_dms(f, f2, sep):
    """Returns the texts of f, f2, g ... j2 after the click."""
    if f == '':
        f = '0'
    if f2 == '':
        f2 = '0'
    if number(f, sep) is None:
        f = ''
    if number(f2, sep) is None:
        f2 = ''
    x, y = number(f, sep), number(f2, sep)
    outputs = [EARLIER] * 8
    if x is not None and y is not None:
        x_ok = 0.0 <= x <= 360.0
        y_ok = 0.0 <= y <= 360.0
        if x_ok and y_ok:
            outputs = split(x, sep) + split(y, sep)
        if not x_ok:
            f = ''
        if not y_ok:
            f2 = ''
    return [f, f2] + outputs


# --- cases -------------------------------------------------------------------

rng = random.Random(20261212)


def digits(n):
    return ''.join(str(rng.randrange(10)) for _ in range(n))


def whole_text(highest):
    return str(rng.randrange(highest + 1))


def fraction_text():
    """A fraction of a second as a user types it, in the comma locale."""
    k = rng.randrange(10)
    if k == 0:
        return '0'
    if k == 1:
        return '1'
    return '0,' + digits(rng.randrange(1, 16))


def valid_row():
    return [whole_text(360), whole_text(59), whole_text(59), fraction_text()]


def valid_upper():
    return valid_row() + valid_row()


def decimal_text():
    """Decimal degrees from 0 to 360 as a user types them, comma locale."""
    k = rng.randrange(8)
    whole = str(rng.randrange(361))
    if k == 0 or whole == '360':
        return whole
    return whole + ',' + digits(rng.randrange(1, 16 if k < 7 else 21))


# Written in the comma locale; each is also run in the point locale.
NOT_NUMERIC = ['', ' ', '\t', 'x', ',', '-', '+', 'e5', '1e', '1e+', '12a', 'a12', '1 2', '1,2,3',
               '--1', '+-1', '1.5', '1.234', '1.234,5', 'inf', '-inf', 'nan', 'NaN', '0x10',
               '1e400', '-1e400', '1e-400', '2,4703282292062327e-324', 'Ε5', '٣', '１', '12\u00a0',
               '5\u2212', "1'000", '1_0', 'ΜΕΤΑΤΡΟΠΗ']

# Texts near or beyond the limits of each upper-panel field, numeric or not.
NEAR_DEGREES = ['0', '-0', '+0', '360', '+360', '360,0', '3,6E2', '36e1', '0,36e3',
                '360,00000000000001', '360,00000000000003', '360,00000000000006', '360,0000000000001',
                '359,99999999999994', '359,999999999999', '361', '-1', '-0,0000000001', '-1e-300',
                '1e-310', '2,5e-324', ' 360 ', '\t0\t', '007', '1000']
NEAR_MINUTES = ['0', '-0', '59', '59,000000000000001', '59,000000000000004', '59,00000000000001',
                '58,99999999999999', '59,5', '60', '-1', '-0,0000001', '0,5', '5,9e1', '5,9000000000000001e1',
                '1e-310', ' 59', '59 ', '099']
NEAR_FRACTION = ['0', '-0', '1', '1,0', '1,0000000000000001', '1,0000000000000002', '1,000000000000001',
                 '0,99999999999999994', '0,9999999999999999', '0,5', '1,5', '2', '-0,0000000001',
                 '1e-310', '1e-320', ',5', '5,', '1E0', '10e-1', '0,12345678901234567890123', ' 0,5\t']
NEAR = {'a': NEAR_DEGREES, 'a2': NEAR_DEGREES, 'b': NEAR_MINUTES, 'b2': NEAR_MINUTES,
        'c': NEAR_MINUTES, 'c2': NEAR_MINUTES, 'd': NEAR_FRACTION, 'd2': NEAR_FRACTION}

# Worked examples: longitude row, latitude row.
UPPER_EXAMPLES = [
    ['23', '30', '15', '0,5', '38', '0', '0', '0'],
    ['12', '7', '30', '0', '38', '4', '37', '0'],
    ['40', '38', '26', '0,46', '100', '20', '40', '0,75'],
    ['359', '59', '59', '1', '360', '59', '59', '1'],
    ['10', '0,5', '0', '0', '200', '0', '0', '0'],
    ['0', '0', '0', '0', '0', '0', '0', '0'],
    ['23', '', '15', '0,5', '38', '0', '0', '0'],
    ['', '', '', '', '', '', '', ''],
    ['23', '30', '15', '0,5', '38', '0', 'x', '0'],
    ['x', '75', '0', '0', '0', '0', '0', '0'],
    ['361', '0', '0', '0', '0', '0', '0', '0'],
    ['0', '60', '60', '1,5', '-1', '-1', '-1', '-1'],
]

NEAR_DECIMAL = ['0', '-0', '+0', '360', '360,0', '3,6e2', '360,00000000000001', '360,00000000000003',
                '360,00000000000006', '360,0000000000001', '360,5', '361', '359,99999999999994',
                '359,999999999999', '359,999999', '-1', '-0,0000000000001', '-1e-300', '1e-5', '0,0001',
                '0,1', '1e-310', '2,5e-324', '4,9406564584124654e-324',
                # just below 1 / 3600, whose fraction of a second is written "1"
                '0,00027777777777777767', '0,00027777777777777772', '0,0002777777777777778',
                '0,016666666666666666', '0,016666666666666663', '1,9999999999999998',
                '180,2', '23,51', '23,7275', '12,3456', '45,5', '38,25', ' 90 ', '\t45,5', '+12,5',
                '1,2345678901234567890123e2']

LOWER_EXAMPLES = [('0', '0'), ('360', '360'), ('45,5', '38,25'), ('23,51', '38,25'), ('12,3456', '180,2'),
                  ('23,7275', '359,999999'), ('', ''), ('-1', '38,25'), ('360,5', '38,25'), ('', '500'),
                  ('400', 'word'), ('word', '23,51'), ('-1', '-1'), ('x', 'y')]


def main():
    out = sys.stdout
    out.write('# Made by tests/oracle/make_conversions.py; do not edit by hand.\n'
              '# Columns are separated by tabs; in texts \\t stands for a tab and \\\\ for a backslash.\n'
              '# Every field not named starts as "%s", as do e and w and the eight outputs.\n'
              '# 1  separator  a b c d a2 b2 c2 d2  ->  a b c d a2 b2 c2 d2 e w     (Command1_Click)\n'
              '# 2  separator  f f2                 ->  f f2 g h i j g2 h2 i2 j2     (Command2_Click)\n' % EARLIER)

    def escaped(text):
        return text.replace('\\', '\\\\').replace('\t', '\\t')

    def emit(panel, sep, before, after):
        out.write('\t'.join([panel, sep] + [escaped(t) for t in before + after]) + '\n')

    def upper(comma_inputs, seps=(',', '.')):
        for sep in seps:
            inputs = [in_locale(t, sep) for t in comma_inputs]
            emit('1', sep, inputs, dms_to_decimal(dict(zip(UPPER_INPUTS, inputs)), sep))

    def lower(comma_f, comma_f2, seps=(',', '.')):
        for sep in seps:
            f, f2 = in_locale(comma_f, sep), in_locale(comma_f2, sep)
            emit('2', sep, [f, f2], decimal_to_dms(f, f2, sep))

    def some_sep():
        return (rng.choice(',.'),)

    # Upper panel.
    for row in UPPER_EXAMPLES:
        upper(row)
    for _ in range(700):                              # ordinary entries
        upper(valid_upper(), some_sep())
    for _ in range(150):                              # minutes and seconds with fractions, other notations
        row = valid_upper()
        row[rng.randrange(8)] = rng.choice(['%d,%s' % (rng.randrange(59), digits(rng.randrange(1, 8))),
                                            '+' + whole_text(59), ' ' + whole_text(59) + '\t',
                                            '%se-1' % whole_text(590)[:3], '0' + whole_text(59)])
        upper(row, some_sep())
    for field, texts in NEAR.items():                 # each field at and beyond its limits
        k = UPPER_INPUTS.index(field)
        for text in texts:
            row = valid_upper()
            row[k] = text
            upper(row)
    for text in NOT_NUMERIC:                          # not numeric, in a field picked at random
        row = valid_upper()
        row[rng.randrange(8)] = text
        upper(row)
    for _ in range(150):                              # several rejections in one click
        row = valid_upper()
        for k in rng.sample(range(8), rng.randrange(2, 5)):
            row[k] = rng.choice(NOT_NUMERIC + NEAR[UPPER_INPUTS[k]])
        upper(row, some_sep())

    # Lower panel.
    for f, f2 in LOWER_EXAMPLES:
        lower(f, f2)
    for _ in range(900):                              # ordinary entries
        lower(decimal_text(), decimal_text(), some_sep())
    for text in NEAR_DECIMAL:                         # at and beyond the limits, in either field
        lower(text, decimal_text())
        lower(decimal_text(), text)
    for text in NOT_NUMERIC:                          # not numeric beside a valid, empty, or out-of-range partner
        for partner in (decimal_text(), '', '-1', '361', text):
            lower(text, partner)
            lower(partner, text)
    for _ in range(100):                              # both fields from the lists above
        lower(rng.choice(NEAR_DECIMAL + NOT_NUMERIC), rng.choice(NEAR_DECIMAL + NOT_NUMERIC), some_sep())


main()
