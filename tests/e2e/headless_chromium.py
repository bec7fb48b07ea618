"""Headless Chromium for the tests that need a real browser: the manual and the GUI script."""
import os
import shutil
import subprocess
import tempfile

from varnel_run import TMP_ROOT, skip_if_left_out


def executable():
    """Debian's chromium; the test set of scripts/install-deps.sh installs it."""
    skip_if_left_out('chromium')
    path = shutil.which('chromium')
    if path is None:
        raise AssertionError('chromium is not installed (bash scripts/install-deps.sh test)')
    return path


def run(url, *options, timeout=180):
    """Opens one page in a fresh profile, offline; the completed process, whose
    standard error holds the browser's log with the page's console."""
    os.makedirs(TMP_ROOT, exist_ok=True)
    profile = tempfile.mkdtemp(prefix='chromium-profile-', dir=TMP_ROOT)
    args = [executable(), '--headless', '--disable-gpu', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-extensions', '--no-default-browser-check', f'--user-data-dir={profile}',
            '--enable-logging=stderr', '--v=0']
    # The sandbox cannot start as root; as anyone else it stays.
    if os.geteuid() == 0:
        args.append('--no-sandbox')
    try:
        return subprocess.run(args + list(options) + [url], capture_output=True, text=True,
                              timeout=timeout, stdin=subprocess.DEVNULL)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def console_lines(stderr):
    """What the pages wrote to their console, errors and uncaught exceptions included."""
    return [line for line in stderr.splitlines() if ':CONSOLE' in line]


def file_url(path):
    return 'file://' + os.path.abspath(path)
