#!/usr/bin/env python3
"""Independent cross-check of a results file.

Solves the model of an input.dat again in plain double precision (Gaussian
elimination with partial pivoting, nothing shared with planeframe) and
compares every number of the matching output.dat with it. A printed value
passes when it differs from the reference by at most one unit of its last
printed place (planeframe rounds its pivots to single precision, so the last
digit may differ).

    tools/reference_check.py input.dat output.dat
"""
import math
import sys


def real(field):
    text = field.replace(' ', '')
    if not text:
        return 0.0
    mantissa, exponent = text, ''
    for letter in 'EeDd':
        if letter in text:
            mantissa, exponent = text.split(letter)
    if '.' not in mantissa:
        sign = '-' if mantissa.startswith('-') else ''
        digits = mantissa.lstrip('+-').rjust(4, '0')
        mantissa = sign + digits[:-3] + '.' + digits[-3:]
    return float(mantissa) * 10.0 ** int(exponent or 0)


def integer(field):
    text = field.replace(' ', '')
    return int(text) if text.strip('+-') else 0


def read_model(path):
    lines = open(path, 'rb').read().decode('latin-1').split('\n')
    lines = [l[:-1] if l.endswith('\r') else l for l in lines]
    it = iter(lines)
    nodes = []
    for _ in range(integer(next(it)[:10])):
        l = next(it).ljust(30)
        nodes.append((real(l[0:10]), real(l[10:20]),
                      [integer(l[24:26]), integer(l[26:28]), integer(l[28:30])]))
    members = []
    for _ in range(integer(next(it)[:10])):
        l = next(it).ljust(40)
        a, i, e = real(l[10:20]), real(l[20:30]), real(l[30:40])
        members.append((integer(l[0:5]), integer(l[5:10]), a * e, i * e))
    next(it)  # title
    loads = [0.0] * (3 * len(nodes))
    while True:
        l = next(it).ljust(20)
        n, d = integer(l[0:5]), integer(l[5:10])
        if d == 0:
            break
        loads[3 * n - 4 + d] = real(l[10:20])
    next(it)  # title
    udl = [0.0] * len(members)
    while True:
        l = next(it).ljust(20)
        m = integer(l[0:5])
        if m == 0:
            break
        udl[m - 1] = real(l[5:20])
    return nodes, members, loads, udl


def geometry(nodes, member):
    i, j = member[0], member[1]
    dx = nodes[j - 1][0] - nodes[i - 1][0]
    dy = nodes[j - 1][1] - nodes[i - 1][1]
    length = math.hypot(dx, dy)
    return length, dx / length, dy / length


def member_matrices(nodes, member, w):
    length, c, s = geometry(nodes, member)
    ea, ei = member[2], member[3]
    a, b, d = ea / length, 12 * ei / length ** 3, 6 * ei / length ** 2
    f, g = 4 * ei / length, 2 * ei / length
    k = [[a, 0, 0, -a, 0, 0], [0, b, d, 0, -b, d], [0, d, f, 0, -d, g],
         [-a, 0, 0, a, 0, 0], [0, -b, -d, 0, b, -d], [0, d, g, 0, -d, f]]
    t = [[0.0] * 6 for _ in range(6)]
    for o in (0, 3):
        t[o][o], t[o][o + 1], t[o + 1][o], t[o + 1][o + 1], t[o + 2][o + 2] = c, s, -s, c, 1.0
    q = [length * s * w / 2, length * c * w / 2, length ** 2 * c * w / 12]
    q += [q[0], q[1], -q[2]]
    return k, t, q


def solve(nodes, members, loads, udl):
    n = 3 * len(nodes)
    p = loads[:]
    big = [[0.0] * n for _ in range(n)]
    for m, member in enumerate(members):
        k, t, q = member_matrices(nodes, member, udl[m])
        e = [3 * member[0] - 3 + r for r in range(3)] + [3 * member[1] - 3 + r for r in range(3)]
        g = [[sum(t[r][a] * k[r][s] * t[s][b] for r in range(6) for s in range(6))
              for b in range(6)] for a in range(6)]
        for a in range(6):
            p[e[a]] += sum(t[r][a] * q[r] for r in range(6))
            for b in range(6):
                big[e[a]][e[b]] += g[a][b]
    free = [g for g in range(n) if nodes[g // 3][2][g % 3] == 0]
    a = [[big[r][c] for c in free] + [p[r]] for r in free]
    size = len(free)
    for col in range(size):
        piv = max(range(col, size), key=lambda r: abs(a[r][col]))
        a[col], a[piv] = a[piv], a[col]
        for r in range(size):
            if r != col:
                factor = a[r][col] / a[col][col]
                a[r] = [x - factor * y for x, y in zip(a[r], a[col])]
    disp = [0.0] * n
    for r, g in enumerate(free):
        disp[g] = a[r][size] / a[r][r]
    react = [0.0] * n
    for g in range(n):
        if g not in free:
            react[g] = sum(big[g][c] * disp[c] for c in range(n)) - p[g]
    forces = []
    for m, member in enumerate(members):
        k, t, q = member_matrices(nodes, member, udl[m])
        e = [3 * member[0] - 3 + r for r in range(3)] + [3 * member[1] - 3 + r for r in range(3)]
        v = [sum(t[r][c] * disp[e[c]] for c in range(6)) for r in range(6)]
        forces.append([sum(k[r][c] * v[c] for c in range(6)) - q[r] for r in range(6)])
    return disp, react, forces


def main(input_path, output_path):
    nodes, members, loads, udl = read_model(input_path)
    disp, react, forces = solve(nodes, members, loads, udl)
    rows = open(output_path, 'rb').read().decode('latin-1').split('\r\n')
    node_columns = [(8, 20), (20, 32), (32, 44)]
    member_columns = [(10, 18), (18, 26), (26, 34), (34, 42), (42, 51), (51, 60)]
    expected = []
    for i in range(len(nodes)):
        expected.append((rows[3 + i], node_columns, [disp[3 * i + k] for k in range(3)], 8))
        expected.append((rows[6 + len(nodes) + i], node_columns,
                         [react[3 * i + k] for k in range(3)], 4))
    for m, f in enumerate(forces):
        expected.append((rows[9 + 2 * len(nodes) + m], member_columns,
                         [f[0], -f[3], f[1], -f[4], -f[2], f[5]], 2))
    worst = 0.0
    for row, columns, values, decimals in expected:
        printed = [float(row[a:b]) for a, b in columns]
        for got, want in zip(printed, values):
            worst = max(worst, abs(got - want) * 10 ** decimals)
    print(f'{output_path}: largest difference {worst:.2f} units of the last printed place')
    return 0 if worst <= 1.0 + 1e-9 else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
