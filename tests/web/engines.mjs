// The three browser engines the page is tested and measured in, each opened
// the way a player's browser would be and driven through one set of page
// calls: puppeteer's, which the WebKit page below imitates. Debian's
// Chromium goes through puppeteer-core over CDP, Firefox ESR through
// puppeteer-core over WebDriver BiDi, and WebKitGTK's MiniBrowser through
// selenium-webdriver and WebKitWebDriver, on an Xvfb of its own. Nothing
// here downloads a browser.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, By, Key, Origin } from 'selenium-webdriver';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
// The space bar by the name that every engine's driver knows.
export const SPACE = ' ';
export const CHROMIUM = process.env.ZORVO_CHROMIUM || '/usr/bin/chromium';
export const FIREFOX = process.env.ZORVO_FIREFOX || '/usr/bin/firefox-esr';
export const POLL_MS = 20;
const STARTUP_MS = 30000;
// The largest page the tests open, 2000 x 1600, with MiniBrowser's own bar.
const XVFB_SCREEN = '2200x1800x24';

// The engine a test run drives: ZORVO_ENGINE, Chromium by default.
export function engineName() {
  const name = process.env.ZORVO_ENGINE || 'chromium';
  if (!ENGINES.includes(name)) throw new Error(`ZORVO_ENGINE=${name}: not one of ${ENGINES.join(', ')}`);
  return name;
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls check() until it returns a true value, which is returned; fails
// naming what once timeoutMs have passed.
export async function waitFor(check, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() >= deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(POLL_MS);
  }
}

// Debian keeps MiniBrowser beside WebKitGTK's library, in a folder named for
// the library's API version.
function miniBrowser() {
  const roots = ['/usr/lib', ...fs.readdirSync('/usr/lib').filter((d) => d.endsWith('-linux-gnu')).map((d) => `/usr/lib/${d}`)];
  for (const root of roots) {
    for (const dir of fs.readdirSync(root).filter((d) => /^webkit(2)?gtk-/.test(d)).sort().reverse()) {
      const file = path.join(root, dir, 'MiniBrowser');
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('MiniBrowser not found: scripts/setup installs webkit2gtk-driver');
}

// Every engine runs in UTC, as the desktop frames' fixed calendar does.
const browserEnv = () => ({ ...process.env, TZ: 'UTC' });

// What an engine driven by puppeteer offers beside its downloads.
function puppeteerBrowser(browser, engine, version) {
  return {
    engine,
    version,
    puppeteer: browser,
    pid: browser.process().pid,
    newPage: async (viewport) => {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      return page;
    },
  };
}

async function launchChromium() {
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    // Root in a container has no user namespaces for Chromium's sandbox.
    args: ['--no-sandbox', '--force-device-scale-factor=1', '--mute-audio',
           // As in a browser on a desktop: music waits for a gesture.
           '--autoplay-policy=user-gesture-required'],
    env: browserEnv(),
    protocolTimeout: 60000,
  });
  return {
    ...puppeteerBrowser(browser, 'chromium', (await browser.version()).replace(/^(Headless)?Chrome\//, 'Chromium ')),
    downloadsOf: async (page, scratch) => {
      const dir = fs.mkdtempSync(path.join(scratch, 'downloads-'));
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
      return dir;
    },
    close: () => browser.close(),
  };
}

async function launchFirefox(extra = {}) {
  // BiDi has no per-page download set-up: the profile sends every download
  // to one folder, without asking, from the start.
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvo-firefox-downloads-'));
  const sound = await startSilentSound();
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    env: { ...browserEnv(), ...sound.env },
    protocolTimeout: 60000,
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      'browser.download.alwaysOpenPanel': false,
      'browser.helperApps.neverAsk.saveToDisk': 'image/bmp',
      'media.volume_scale': '0.0',
      ...extra,
    },
  });
  return {
    ...puppeteerBrowser(browser, 'firefox', (await browser.version()).replace(/^firefox\//i, 'Firefox ESR ')),
    downloadsOf: async () => downloads,
    close: async () => {
      await browser.close();
      await sound.stop();
      fs.rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// A sound server of its own with a sink that plays nothing: Firefox and
// WebKit run Web Audio only with a device to play on, and the machine may
// have none. Chromium's --mute-audio plays into nothing by itself.
async function startSilentSound() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvo-sound-'));
  const socket = path.join(dir, 'native');
  const server = spawn('pulseaudio', [
    '--daemonize=no', '-n', '--exit-idle-time=-1', '--use-pid-file=no', '--disable-shm',
    '--load=module-null-sink sink_name=silent',
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
  ], { stdio: 'ignore', env: { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir } });
  const stop = async () => {
    await stopProcess(server);
    fs.rmSync(dir, { recursive: true, force: true });
  };
  try {
    await waitFor(() => server.exitCode === null && fs.existsSync(socket), STARTUP_MS, 'the sound server');
  } catch (error) {
    await stop();
    throw error;
  }
  return { env: { PULSE_SERVER: `unix:${socket}` }, stop };
}

// A free port on loopback for WebKitWebDriver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts an Xvfb on the first free display; resolves with it and its number.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-noreset', '-nolisten', 'tcp', '-screen', '0', XVFB_SCREEN, '-displayfd', '1'],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let text = '';
    xvfb.on('error', reject);
    xvfb.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
    xvfb.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ process: xvfb, display: `:${text.trim()}` });
    });
  });
}

function stopProcess(child) {
  if (!child || child.exitCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill();
  });
}

const WEBDRIVER_KEYS = { ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ' ': ' ', Escape: Key.ESCAPE, m: 'm' };
const DOM_KEYS = {
  ArrowLeft: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  ArrowRight: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
  ' ': { key: ' ', code: 'Space', keyCode: 32 },
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
  m: { key: 'm', code: 'KeyM', keyCode: 77 },
};

// The few of puppeteer's page calls that the tests and the bench make, over
// a WebDriver session: one page at a time, in the session's one window.
class WebKitPage {
  constructor(session) {
    this.session = session;
    this.driver = session.driver;
    this.held = new Set();
    const actions = () => this.driver.actions();
    this.keyboard = {
      down: async (key) => {
        if (this.held.has(key)) return this.repeatKey(key);
        this.held.add(key);
        return actions().keyDown(WEBDRIVER_KEYS[key]).perform();
      },
      up: async (key) => {
        this.held.delete(key);
        return actions().keyUp(WEBDRIVER_KEYS[key]).perform();
      },
    };
    this.mouse = {
      move: (x, y) => actions().move({ origin: Origin.VIEWPORT, x: Math.floor(x), y: Math.floor(y) }).perform(),
      down: () => actions().press().perform(),
      up: () => actions().release().perform(),
      click: async (x, y) => {
        await this.mouse.move(x, y);
        await this.mouse.down();
        await this.mouse.up();
      },
    };
  }

  // WebKitWebDriver sends no repeats for a key held down again, as a held
  // key does in the browser itself: the page gets the browser's repeat.
  repeatKey(key) {
    return this.evaluate((init) => {
      document.dispatchEvent(new KeyboardEvent('keydown', { ...init, repeat: true, bubbles: true, cancelable: true }));
    }, DOM_KEYS[key]);
  }

  goto(url) {
    return this.driver.get(url);
  }

  // Runs fn in the page with args; a promise it returns is waited for.
  evaluate(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }

  waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    return waitFor(() => this.evaluate(fn, ...args), timeout, `${fn}`);
  }

  $eval(selector, fn) {
    return this.driver.executeScript(`return (${fn})(document.querySelector(arguments[0]));`, selector);
  }

  async click(selector) {
    await (await this.driver.findElement(By.css(selector))).click();
  }

  async setViewport({ width, height }) {
    // The window holds MiniBrowser's bar as well, and takes its new size a
    // moment after it is asked to: sized, then corrected by what the page
    // got once that holds still.
    const measure = () => this.evaluate(() => window.innerWidth > 0 &&
      [window.innerWidth, window.innerHeight, window.outerWidth, window.outerHeight].join(' '));
    let size = { width, height };
    let shown = null;
    for (let tries = 0; tries < 5; tries++) {
      await this.driver.manage().window().setRect({ x: 0, y: 0, ...size });
      let last = null;
      shown = await waitFor(async () => {
        const now = await measure();
        const still = now && now === last;
        last = now;
        if (!still) await sleep(100);
        return still && now.split(' ').map(Number);
      }, STARTUP_MS, 'the page laid out');
      const [innerWidth, innerHeight, outerWidth, outerHeight] = shown;
      if (innerWidth === width && innerHeight === height) return;
      size = { width: width + outerWidth - innerWidth, height: height + outerHeight - innerHeight };
    }
    throw new Error(`MiniBrowser shows ${shown} for a ${width}x${height} page`);
  }

  async close() {
    for (const key of this.held) await this.keyboard.up(key);
    await this.driver.get('about:blank');
    this.session.open = null;
  }
}

async function launchWebKit(extraArgs = []) {
  const xvfb = await startXvfb();
  const port = await freePort();
  // A home of its own holds the profile, and the downloads: MiniBrowser
  // saves them without asking into the user's download folder, which is
  // the home where none is set up.
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvo-webkit-home-'));
  const sound = await startSilentSound();
  const env = { ...browserEnv(), ...sound.env, DISPLAY: xvfb.display, HOME: home };
  for (const name of ['XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_STATE_HOME']) delete env[name];
  const webDriver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore', env });
  const server = `http://127.0.0.1:${port}`;
  try {
    await waitFor(async () => {
      try {
        return (await fetch(`${server}/status`)).ok;
      } catch {
        return false;
      }
    }, STARTUP_MS, 'WebKitWebDriver');
    const driver = await new Builder().usingServer(server).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation', ...extraArgs] },
    }).build();
    const capabilities = await driver.getCapabilities();
    const session = { driver, open: null };
    // Each page at first loads a blank document, whose size setViewport reads.
    await driver.get('about:blank');
    return {
      engine: 'webkit',
      version: `WebKitGTK ${capabilities.get('browserVersion')}`,
      // A new page takes the place of one that a failed test left open.
      newPage: async (viewport) => {
        if (session.open) await session.open.close();
        const page = new WebKitPage(session);
        session.open = page;
        await page.setViewport(viewport);
        return page;
      },
      downloadsOf: async () => home,
      pid: webDriver.pid,
      close: async () => {
        await driver.quit().catch(() => {});
        await stopProcess(webDriver);
        await stopProcess(xvfb.process);
        await sound.stop();
        fs.rmSync(home, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await stopProcess(webDriver);
    await stopProcess(xvfb.process);
    await sound.stop();
    fs.rmSync(home, { recursive: true, force: true });
    throw error;
  }
}

const LAUNCHERS = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };

// The engine's browser: its name and version, newPage(viewport),
// downloadsOf(page, scratch), the folder the page's downloads land in from
// then on, and pid, a process whose descendants are all of the browser's.
// extra: Firefox preferences, or MiniBrowser's command line options.
export function launch(engine = engineName(), extra) {
  return LAUNCHERS[engine](extra);
}
