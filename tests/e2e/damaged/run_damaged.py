#!/usr/bin/env python3
"""Starts the real qxplayer on every damaged game folder of make_damaged.py, side by side, on the
X display of the environment (run it under tests/e2e/run_under_xvfb.sh).

Each run must end one of three ways, the one its case expects:
  start   the first screen opens: after "End loading XML", a screen's "[<key>] banner:" line or a
          gameplay scene's "[QXPScreenScene] - flash:" line;
  stay    the loading screen stays with "ERROR! Failed to find ScreenScene attached to Start scene";
  refuse  the player exits by itself with a non-zero status after an "ERROR!" line.
A run that started or stayed is watched for a while longer and then asked to quit (SIGTERM, which
the window layer turns into a window close); it must then exit with status 0. No run may die of a
signal, print a sanitizer report, or go past its time bound (a hang). Every failure prints the
tail of its log; the table of outcomes is printed at the end.

    run_damaged.py --player build/qxplayer [--work DIR] [--jobs N] [--only a,b]
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_damaged  # noqa: E402

# A screen's ad line names its key, so a key too long for a log line hides it; a gameplay scene
# also logs its flash and shake when it enters.
FIRST_SCREEN = re.compile(r'^(\[[^\]\n]*\] banner: |\[QXPScreenScene\] - flash: )', re.M)
NO_START_SCENE = 'ERROR! Failed to find ScreenScene attached to Start scene'
SANITIZER = re.compile(r'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error: |SUMMARY: \w+Sanitizer')


def read(path):
    try:
        with open(path, 'rb') as f:
            return f.read().decode('utf-8', 'replace')
    except OSError:
        return ''


def state_of(log):
    """'start', 'stay' or None, from the log so far."""
    end = log.find('End loading XML')
    if end < 0:
        return None
    if FIRST_SCREEN.search(log, end):
        return 'start'
    if NO_START_SCENE in log:
        return 'stay'
    return None


def poll(proc, ready, seconds):
    """Polls every 50 ms until ready() holds or the process ends; True when ready() held."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if ready():
            return True
        if proc.poll() is not None:
            return ready()
        time.sleep(0.05)
    return ready()


def run_case(args, root, name, expected):
    folder = os.path.join(root, name)
    home = os.path.join(folder, 'home')
    os.makedirs(home, exist_ok=True)
    err, out = os.path.join(folder, 'stderr.txt'), os.path.join(folder, 'stdout.txt')
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER='dummy')
    env['UBSAN_OPTIONS'] = 'print_stacktrace=1:halt_on_error=1'
    # Mesa, D-Bus and the X libraries keep allocations until exit behind frames the leak checker
    # cannot unwind; the player's own leaks are the unit tests' business.
    env['ASAN_OPTIONS'] = ':'.join(filter(None, [os.environ.get('ASAN_OPTIONS', ''), 'detect_leaks=0']))
    began = time.monotonic()
    with open(err, 'wb') as e, open(out, 'wb') as o:
        proc = subprocess.Popen([args.player], cwd=folder, env=env, stdout=o, stderr=e, stdin=subprocess.DEVNULL)
    problems = []
    poll(proc, lambda: state_of(read(err)) is not None, args.start_timeout)
    got = state_of(read(err))
    if got is not None:
        # Watch the first screen (or the loading screen) run; nothing may die meanwhile.
        poll(proc, lambda: False, args.play_seconds)
        if proc.poll() is not None:
            problems.append('ended by itself on its first screen (status %d)' % proc.returncode)
        else:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(args.exit_timeout)
            except subprocess.TimeoutExpired:
                problems.append('hang: no exit %gs after the quit request' % args.exit_timeout)
            else:
                if proc.returncode != 0:
                    problems.append('quit with status %d' % proc.returncode)
    elif proc.poll() is not None:
        got = 'refuse' if proc.returncode > 0 else 'crash'
        if proc.returncode > 0 and 'ERROR!' not in read(err):
            problems.append('exit %d without an "ERROR!" line' % proc.returncode)
    else:
        got = 'hang'
        problems.append('hang: neither a first screen nor an exit in %gs' % args.start_timeout)
    if proc.poll() is None:
        proc.kill()
        proc.wait()
    if proc.returncode < 0 and proc.returncode != -signal.SIGKILL:
        problems.append('killed by signal %d' % -proc.returncode)
        got = 'crash'
    log = read(err)
    report = SANITIZER.search(log)
    if report:
        problems.append('sanitizer report: ' + log[report.start():].split('\n', 1)[0])
        got = 'crash'
    if got != expected and not problems:
        problems.append('expected %s' % expected)
    return name, got, time.monotonic() - began, problems, log


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--player', required=True)
    parser.add_argument('--demo', default=os.path.normpath(os.path.join(here, '..', '..', '..', 'demo')))
    parser.add_argument('--work', default='')
    parser.add_argument('--jobs', type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument('--only', default='')
    parser.add_argument('--start-timeout', type=float, default=120.0)
    parser.add_argument('--play-seconds', type=float, default=2.0)
    parser.add_argument('--exit-timeout', type=float, default=30.0)
    parser.add_argument('--keep', action='store_true', help='keep the folders and logs of passing cases')
    args = parser.parse_args()
    args.player = os.path.abspath(args.player)
    if not os.environ.get('DISPLAY'):
        print('no X display: damaged-folder runs skipped')
        return 77

    root = args.work or tempfile.mkdtemp(prefix='qx-damaged-')
    sys.argv = ['make_damaged.py', root, '--demo', args.demo] + (['--only', args.only] if args.only else [])
    make_damaged.main()
    cases = [line.split('\t') for line in open(os.path.join(root, 'cases.tsv')).read().splitlines() if line]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run_case, args, root, c[0], c[2]) for c in cases]
        for future in concurrent.futures.as_completed(futures):
            name, got, seconds, problems, log = future.result()
            results[name] = (got, seconds, problems)
            if problems:
                print('FAIL %s: %s\n---- log tail ----\n%s\n------------------' %
                      (name, '; '.join(problems), '\n'.join(log.splitlines()[-40:])), flush=True)
            elif not args.keep:
                shutil.rmtree(os.path.join(root, name), ignore_errors=True)

    print('%-30s %-6s %-9s %-7s %6s  %s' % ('case', 'base', 'expected', 'got', 'secs', 'damage'))
    failed = 0
    counts = {}
    for name, base, expected, what in cases:
        got, seconds, problems = results[name]
        counts[got] = counts.get(got, 0) + 1
        failed += bool(problems)
        print('%-30s %-6s %-9s %-7s %6.1f  %s%s' % (name, base, expected, got, seconds, what,
                                                    '  <-- FAIL' if problems else ''))
    print('%d cases: %s; %d failed' % (len(cases), ', '.join('%d %s' % (n, k) for k, n in sorted(counts.items())),
                                        failed))
    if not failed and not args.keep and not args.work:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
