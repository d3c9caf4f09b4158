#!/usr/bin/env python3
"""Side-by-side count of finished games by Quorban (quorban-judge) and GNU Go.

Usage: compare.py --judge PATH [--gnugo PATH] INPUT...
INPUT as for quorban-judge: an SGF file, a folder, or a list with expected
scores. Needs GNU Go (Debian package gnugo; not installed by scripts/setup,
which installs only what the build and the tests use). Prints one line per game and a table per input: games, agreement
with the expected scores, median time per game, and the speed ratio.
"""
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gnugo_score  # noqa: E402


def run_judge(judge, inp):
    out = subprocess.run([judge, '--repeat', '5', inp], capture_output=True, text=True, check=True).stdout
    games = {}
    for line in out.splitlines():
        cols = line.split('\t')
        if len(cols) >= 6 and cols[0].lower().endswith('.sgf'):
            games[cols[0]] = {'code': cols[1], 'score': cols[2], 'expected': cols[3],
                              'agree': cols[4] == '1', 'us': float(cols[5])}
    return games


def read_gnugo_results(path):
    """file -> (score or None, seconds) from gnugo_score.py output."""
    results = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            cols = line.rstrip('\n').split('\t')
            if len(cols) >= 5 and cols[0].lower().endswith('.sgf'):
                try:
                    seconds = float(cols[4])
                except ValueError:
                    continue
                results[cols[0]] = (gnugo_score.norm_score(cols[2]), seconds)
    return results


def gnugo_count(gnugo, path):
    g = gnugo_score.Gtp([gnugo, '--mode', 'gtp'])
    ok, _ = g.ask(f'loadsgf {path}')
    t0 = gnugo_score.time.perf_counter()
    ok, reply = g.ask('final_score') if ok else (False, '')
    dt = gnugo_score.time.perf_counter() - t0
    g.close()
    return (gnugo_score.norm_score(reply) if ok else None), dt


def main(argv):
    judge, gnugo, inputs = None, '/usr/games/gnugo', []
    cached = {}
    i = 1
    while i < len(argv):
        if argv[i] == '--judge':
            judge = argv[i + 1]; i += 2
        elif argv[i] == '--gnugo-results':
            cached.update(read_gnugo_results(argv[i + 1])); i += 2
        elif argv[i] == '--gnugo':
            gnugo = argv[i + 1]; i += 2
        else:
            inputs.append(argv[i]); i += 1
    if not judge or not inputs:
        print(__doc__)
        return 2
    if not (os.path.isfile(gnugo) and os.access(gnugo, os.X_OK)) and not shutil.which(gnugo):
        print(f'compare.py: GNU Go was not found at {gnugo}. It is not needed to build or test\n'
              'Kobanza; install it for this comparison (Debian: sudo apt-get install gnugo)\n'
              'or name it with --gnugo PATH.', file=sys.stderr)
        return 2
    table = []
    for inp in inputs:
        q = run_judge(judge, inp)
        rows = []
        for path, expected, note in gnugo_score.collect([inp]):
            name = os.path.basename(path)
            gs, dt = cached[name] if name in cached else gnugo_count(gnugo, path)
            qg = q.get(name, {})
            rows.append((name, expected, qg.get('score'), qg.get('agree', False), qg.get('us', 0.0),
                         gs, gs is not None and gs == expected, dt, note, qg.get('code') == '1'))
            print(f"{name}\t{expected}\tquorban {qg.get('score')} ({qg.get('code')}) {qg.get('us', 0):.0f} us"
                  f"\tgnugo {gs} {dt * 1000:.0f} ms\t{note}", flush=True)
        n = len(rows)
        qa = sum(r[3] for r in rows)
        ga = sum(r[6] for r in rows)
        qm = statistics.median(r[4] for r in rows) / 1e6
        gm = statistics.median(r[7] for r in rows)
        qu = sum(r[9] for r in rows)
        table.append((inp, n, qa, qu, ga, qm, gm))
    print()
    print('| games | n | Quorban agree | Quorban undecided | GNU Go agree | Quorban median | GNU Go median | ratio |')
    print('|---|---|---|---|---|---|---|---|')
    for inp, n, qa, qu, ga, qm, gm in table:
        print(f'| {inp} | {n} | {qa} ({100 * qa / n:.0f}%) | {qu} | {ga} ({100 * ga / n:.0f}%) | '
              f'{qm * 1000:.2f} ms | {gm * 1000:.0f} ms | {gm / qm:.0f}x |')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
