#!/usr/bin/env python3
"""Count finished games with GNU Go, as the reference the engine is compared with.

Usage: gnugo_score.py [--gnugo PATH] [--level N] INPUT...
INPUT is an SGF file, a folder of SGF files, or a tab-separated list
("file<TAB>expected score[<TAB>note]", paths relative to the list).
Expected scores come from the list, else from a numeric RE[] of the file.

Prints one tab-separated line per game:
  file  expected  gnugo-score  agree(1/0)  seconds-for-final_score
and a summary (agreement, median time) on stderr.
"""
import os
import re
import statistics
import subprocess
import sys
import time


def norm_score(text):
    m = re.match(r'^\s*([BW])\+(\d+(?:\.\d+)?)\s*$', text or '')
    if not m:
        return None
    v = float(m.group(2))
    return f"{m.group(1)}+{v:g}"


def expected_from_sgf(path):
    try:
        with open(path, encoding='latin-1') as f:
            data = f.read()
    except OSError:
        return None
    m = re.search(r'RE\[([^\]]*)\]', data)
    return norm_score(m.group(1)) if m else None


def collect(inputs):
    games = []
    for inp in inputs:
        if os.path.isdir(inp):
            for name in sorted(os.listdir(inp)):
                if name.lower().endswith('.sgf'):
                    p = os.path.join(inp, name)
                    games.append((p, expected_from_sgf(p), ''))
        elif inp.lower().endswith('.sgf'):
            games.append((inp, expected_from_sgf(inp), ''))
        else:
            base = os.path.dirname(inp)
            with open(inp, encoding='utf-8') as f:
                for line in f:
                    parts = line.rstrip('\n').split('\t')
                    if not parts or not parts[0]:
                        continue
                    note = parts[2] if len(parts) > 2 else ''
                    games.append((os.path.join(base, parts[0]),
                                  norm_score(parts[1]) if len(parts) > 1 else None, note))
    return games


class Gtp:
    def __init__(self, cmd):
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)

    def ask(self, command):
        self.p.stdin.write(command + '\n')
        self.p.stdin.flush()
        lines = []
        while True:
            line = self.p.stdout.readline()
            if line == '':
                raise RuntimeError('gnugo ended')
            if line.strip() == '' and lines:
                break
            if line.strip() == '' and not lines:
                continue
            lines.append(line.strip())
        reply = ' '.join(lines)
        ok = reply.startswith('=')
        return ok, reply[1:].strip()

    def close(self):
        try:
            self.ask('quit')
        except Exception:
            pass
        self.p.wait(timeout=10)


def main(argv):
    gnugo = '/usr/games/gnugo'
    level = None
    args = []
    i = 1
    while i < len(argv):
        if argv[i] == '--gnugo':
            gnugo = argv[i + 1]; i += 2
        elif argv[i] == '--level':
            level = argv[i + 1]; i += 2
        else:
            args.append(argv[i]); i += 1
    cmd = [gnugo, '--mode', 'gtp']
    if level:
        cmd += ['--level', level]
    games = collect(args)
    times, agree, known = [], 0, 0
    for path, expected, note in games:
        g = Gtp(cmd)
        ok, _ = g.ask(f'loadsgf {path}')
        score = None
        t0 = time.perf_counter()
        if ok:
            ok, reply = g.ask('final_score')
            if ok:
                score = norm_score(reply)
        dt = time.perf_counter() - t0
        g.close()
        hit = int(score is not None and score == expected)
        if expected is not None:
            known += 1
            agree += hit
        times.append(dt)
        print(f"{os.path.basename(path)}\t{expected or '-'}\t{score or '?'}\t{hit}\t{dt:.3f}\t{note}",
              flush=True)
    if times:
        print(f"games {len(games)}  agree {agree}/{known}  median {statistics.median(times):.3f} s",
              file=sys.stderr)


if __name__ == '__main__':
    main(sys.argv)
