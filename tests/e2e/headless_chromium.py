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
    browser = executable()  # may skip the test: no profile is made before
    os.makedirs(TMP_ROOT, exist_ok=True)
    profile = tempfile.mkdtemp(prefix='chromium-profile-', dir=TMP_ROOT)
    args = [browser, '--headless', '--disable-gpu', '--no-first-run',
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


class Browser:
    """Headless Chromium driven through its DevTools protocol on a pipe (fds 3
    and 4), drawing WebGL in software: SwiftShader, asked for by name, since
    the fallback of --disable-gpu is one Chromium calls deprecated. Opens one
    page at a time; records every request the page makes and every error it
    logs or throws."""

    def __init__(self, width=1100, height=700, timeout=120):
        import fcntl
        import json
        import queue
        import threading
        self._json = json
        self._timeout = timeout
        browser = executable()  # may skip the test: no profile is made before
        os.makedirs(TMP_ROOT, exist_ok=True)
        self._profile = tempfile.mkdtemp(prefix='chromium-profile-', dir=TMP_ROOT)
        args = [browser, '--headless', '--remote-debugging-pipe',
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-extensions', '--no-default-browser-check',
                f'--window-size={width},{height}', f'--user-data-dir={self._profile}',
                'about:blank']
        if os.geteuid() == 0:
            args.append('--no-sandbox')
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Above the low numbers, so that placing them on 3 and 4 overwrites neither.
        high_r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
        high_w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)

        def place_pipes():
            os.dup2(high_r, 3)
            os.dup2(high_w, 4)

        self._process = subprocess.Popen(args, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         preexec_fn=place_pipes, pass_fds=(3, 4))
        for fd in (to_browser_r, from_browser_w, high_r, high_w):
            os.close(fd)
        self._messages = queue.Queue()
        self._queue_empty = queue.Empty
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self._next_id = 0
        self._session = None
        self.requests = []
        self.errors = []
        target = next(t for t in self._call('Target.getTargets')['targetInfos']
                      if t['type'] == 'page')
        self._session = self._call('Target.attachToTarget', targetId=target['targetId'],
                                   flatten=True, session=False)['sessionId']
        for domain in ('Page', 'Network', 'Runtime', 'Log'):
            self._call(f'{domain}.enable')

    def _read(self):
        pending = b''
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                self._messages.put(None)
                return
            pending += chunk
            while b'\0' in pending:
                message, pending = pending.split(b'\0', 1)
                self._messages.put(self._json.loads(message))

    def _event(self, message):
        method = message.get('method')
        params = message.get('params', {})
        if method == 'Network.requestWillBeSent':
            self.requests.append(params['request']['url'])
        elif method == 'Runtime.exceptionThrown':
            self.errors.append(params['exceptionDetails'].get('text', 'exception'))
        elif method == 'Runtime.consoleAPICalled' and params.get('type') == 'error':
            self.errors.append(' '.join(str(a.get('value', a.get('description', '')))
                                        for a in params.get('args', [])))
        elif method == 'Log.entryAdded' and params['entry'].get('level') == 'error':
            self.errors.append(params['entry'].get('text', ''))

    def _call(self, method, session=True, **params):
        self._next_id += 1
        message = {'id': self._next_id, 'method': method, 'params': params}
        if session and self._session is not None:
            message['sessionId'] = self._session
        os.write(self._to_browser, self._json.dumps(message).encode() + b'\0')
        while True:
            try:
                reply = self._messages.get(timeout=self._timeout)
            except self._queue_empty:
                raise AssertionError(f'chromium gave no answer to {method}') from None
            if reply is None:
                raise AssertionError(f'chromium ended during {method}')
            if reply.get('id') == self._next_id:
                if 'error' in reply:
                    raise AssertionError(f'{method}: {reply["error"]}')
                return reply.get('result', {})
            self._event(reply)

    def open(self, path):
        """Opens a page and waits until it is loaded."""
        self._call('Page.navigate', url=file_url(path))
        self.wait_for('document.readyState === "complete"')

    def evaluate(self, expression):
        result = self._call('Runtime.evaluate', expression=expression, returnByValue=True,
                            awaitPromise=True)
        if 'exceptionDetails' in result:
            raise AssertionError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait_for(self, expression, seconds=60):
        """Waits until the expression is true in the page."""
        import time
        deadline = time.monotonic() + seconds
        while not self.evaluate(f'Boolean({expression})'):
            if time.monotonic() > deadline:
                raise AssertionError(f'the page never came to {expression}')
            time.sleep(0.1)

    def drag(self, start, end, steps=10):
        """Drags the mouse with its left button held, from one point of the page to another."""
        self._call('Input.dispatchMouseEvent', type='mouseMoved', x=start[0], y=start[1])
        self._call('Input.dispatchMouseEvent', type='mousePressed', x=start[0], y=start[1],
                   button='left', clickCount=1)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self._call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y, button='left',
                       buttons=1)
        self._call('Input.dispatchMouseEvent', type='mouseReleased', x=end[0], y=end[1],
                   button='left', clickCount=1)

    def download_to(self, folder):
        """What the page downloads from now on lands in this folder."""
        self._call('Browser.setDownloadBehavior', session=False, behavior='allow',
                   downloadPath=os.path.abspath(folder))

    def screenshot(self):
        """The picture the page shows now, as PNG bytes."""
        import base64
        return base64.b64decode(self._call('Page.captureScreenshot', format='png')['data'])

    def close(self):
        try:
            self._call('Browser.close', session=False)
        except AssertionError:
            pass
        try:
            self._process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)
        self._reader.join(timeout=30)
        os.close(self._from_browser)
        shutil.rmtree(self._profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
