// What the browser tests and the browser benchmark share: a loopback server
// for the built page, the page opened in an engine (engines.mjs), and the
// game's frame read straight from its canvas.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import { waitFor } from './engines.mjs';

export { ENGINES, POLL_MS, SPACE, engineName, launch, sleep, waitFor } from './engines.mjs';

// The frame's size, read from the game's own header rather than stated again.
const RECORDS = fs.readFileSync(new URL('../../records/shared_records.h', import.meta.url), 'utf8');
function gameConstant(name) {
  const match = RECORDS.match(new RegExp(`^constexpr\\s+\\w+\\s+${name}\\s*=\\s*(\\d+)\\s*;`, 'm'));
  if (!match) throw new Error(`records/shared_records.h names no ${name}`);
  return Number(match[1]);
}
export const FRAME_WIDTH = gameConstant('frameWidth');
export const FRAME_HEIGHT = gameConstant('frameHeight');
// The overlay's buttons once it is shown: their centre lines, at x 320.
export const BUTTONS = { x: 320, resume: 115, exit: 165, save: 215 };
// Where the pointer lights a button: between these columns, and less than
// halfHeight rows from its centre line (both bounds exclusive).
export const BUTTON_BAND = { left: 156, right: 483, halfHeight: 21 };
// How long a test waits for the page to show what it looks for: WebKit on
// a busy machine without a GPU may run fewer than five passes a second, and
// the overlay takes 39 to slide in.
export const SETTLE_MS = 40000;
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves the files of dir (and nothing above it) on 127.0.0.1, gzipped when
// the browser asks, as a static web server with files compressed ahead of
// time would, and the files of extra by their paths on the server.
// bytesSent counts what went out. pageUrl(script) gives an
// address of the page with script run at the top of its head, ahead of the
// page's own: the one way to do so that every engine's driver offers.
export async function serve(dir, extra = {}) {
  const root = path.resolve(dir);
  const stats = { bytesSent: 0, requests: [] };
  const compressed = new Map();
  const scripts = [];
  const gzipped = (key, body) => {
    if (!compressed.has(key)) compressed.set(key, zlib.gzipSync(body, { level: 9 }));
    return compressed.get(key);
  };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname);
    const file = extra[name] || path.resolve(root, '.' + (name === '/' ? '/index.html' : name));
    stats.requests.push(name);
    if ((!extra[name] && !file.startsWith(root + path.sep)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    let body = fs.readFileSync(file);
    let key = `${file}:${fs.statSync(file).mtimeMs}`;
    const script = scripts[Number(url.searchParams.get('inject'))];
    if (path.extname(file) === '.html' && script) {
      body = Buffer.from(body.toString('utf8').replace(/<head>/i, (head) => `${head}<script>${script}</script>`));
      key += `:${url.searchParams.get('inject')}`;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-store' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipped(key, body);
      headers['Content-Encoding'] = 'gzip';
    }
    stats.bytesSent += body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    stats,
    pageUrl: (script, page = '') => `${url}${page}?inject=${scripts.push(script) - 1}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Errors thrown in the page, collected from its start: every engine's
// driver reports them its own way or not at all.
export function collectErrorsSource() {
  window.pageErrors = [];
  window.addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
  window.addEventListener('unhandledrejection', (event) => window.pageErrors.push(String(event.reason)));
}

export function pageErrors(page) {
  return page.evaluate(() => window.pageErrors);
}

// The page, loaded in browser (see engines.mjs) until it offers to start;
// before is script source run ahead of the page's own, and file the page's
// path on the server when it is not the game's.
export async function openGame(browser, server,
                               { viewport = { width: 1400, height: 1100 }, before = '', file = '' } = {}) {
  const page = await browser.newPage(viewport);
  await page.goto(server.pageUrl(`(${collectErrorsSource})(); (${grabFrameSource})(); ${before}`, file));
  await page.waitForFunction(() => window.zorvo && window.zorvo.state === 'ready', { timeout: 30000 });
  return page;
}

// The frame as the game left it in the canvas: RGB bytes, row after row.
// Run inside the page, e.g. from window.zorvo.afterPass. The canvas's own
// pixels, not a screenshot: WebKit's screenshots of the element blacken its
// bottom rows.
export function grabFrameSource() {
  window.grabFrame = function () {
    const canvas = document.getElementById('frame');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) {
      text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return btoa(text);
  };
}

export async function frameOf(page) {
  return Buffer.from(await page.evaluate(() => window.grabFrame()), 'base64');
}

// Where frame pixel (x, y) lies on the page.
export async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('frame').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x + 0.5) * box.width / FRAME_WIDTH, y: box.top + (y + 0.5) * box.height / FRAME_HEIGHT };
}

// Moves the pointer over frame pixel (x, y), from a neighbouring pixel so
// that the page sees a move even when the pointer was there already.
export async function pointAt(page, x, y) {
  const near = await pagePoint(page, x - 1, y);
  const at = await pagePoint(page, x, y);
  await page.mouse.move(near.x, near.y);
  await page.mouse.move(at.x, at.y);
}

// Waits until the game has run three more passes, or has ended: a press
// made before the call has been read by then.
async function holdOverPasses(page) {
  const before = await page.evaluate(() => window.zorvo.passes);
  await waitFor(() => page.evaluate((n) => window.zorvo.passes >= n + 3 || window.zorvo.state === 'ended', before),
                5000, 'three passes');
}

// Runs down(), then up() once the game has run a few passes: a press and a
// release within one pass count as no press, as on the desktop.
export async function holdOver(page, down, up) {
  await down();
  await holdOverPasses(page);
  await up();
}

// Clicks at frame pixel (x, y), the button held over a few passes.
export async function clickAt(page, x, y) {
  await pointAt(page, x, y);
  await holdOver(page, () => page.mouse.down(), () => page.mouse.up());
}

// Presses key, held over a few passes.
export async function press(page, key) {
  await holdOver(page, () => page.keyboard.down(key), () => page.keyboard.up(key));
}

// Starts the game with a click over frame pixel (x, y) and waits for its
// first pass.
export async function startGame(page, x = 500, y = 300) {
  const at = await pagePoint(page, x, y);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction(() => window.zorvo.passes >= 1, { timeout: 10000 });
}

const BODY_GREY = [175, 175, 175];

// The box of the body's grey inside in an RGB frame, or null.
export function bodyBox(frame) {
  let box = null;
  for (let y = 0; y < FRAME_HEIGHT; y++) {
    for (let x = 0; x < FRAME_WIDTH; x++) {
      const i = (y * FRAME_WIDTH + x) * 3;
      if (frame[i] === BODY_GREY[0] && frame[i + 1] === BODY_GREY[1] && frame[i + 2] === BODY_GREY[2]) {
        box = box ? { left: Math.min(box.left, x), right: Math.max(box.right, x), top: Math.min(box.top, y), bottom: Math.max(box.bottom, y) }
                  : { left: x, right: x, top: y, bottom: y };
      }
    }
  }
  return box && { ...box, centreX: (box.left + box.right) / 2 };
}

// Rolls the body from rest in level 1 into level 2: holdRight(), a jump()
// whenever the body stops gaining ground (level 1 has a step too high to
// roll up), and letGoRight() once it is there.
export async function rollIntoLevelTwo(page, { holdRight, letGoRight, jump }) {
  const first = await frameOf(page);
  const start = bodyBox(first);
  const title = (frame) => frame.subarray(40 * FRAME_WIDTH * 3, 80 * FRAME_WIDTH * 3);
  const levelOneTitle = Buffer.from(title(first));
  let furthest = start.centreX;

  await holdRight();
  await waitFor(async () => {
    const frame = await frameOf(page);
    const box = bodyBox(frame);
    if (box && box.centreX > furthest) furthest = box.centreX;
    else if (box) await jump();
    // Carried from the right edge to the left one, on a screen with a story
    // of its own.
    return box && furthest > start.centreX + 100 && box.centreX < furthest - 300 &&
           !title(frame).equals(levelOneTitle);
  }, 2 * SETTLE_MS, 'the body in level 2');
  await letGoRight();
}

// The lines the page keeps for screen readers.
export function storyShown(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#story p'), (p) => p.textContent));
}

// The largest difference of any colour channel between two RGB frames,
// leaving out the pixels for which skip(x, y) holds, and where it is.
export function compareFrames(a, b, skip = () => false) {
  let worst = 0;
  let where = null;
  let differing = 0;
  for (let y = 0; y < FRAME_HEIGHT; y++) {
    for (let x = 0; x < FRAME_WIDTH; x++) {
      if (skip(x, y)) continue;
      const i = (y * FRAME_WIDTH + x) * 3;
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (d > 0) differing++;
      if (d > worst) {
        worst = d;
        where = [x, y];
      }
    }
  }
  return { worst, where, differing };
}

// RGB bytes of a binary PPM of 255 levels.
export function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file}: not a binary PPM`);
  return { width: +header[1], height: +header[2], rgb: data.subarray(header[0].length) };
}

// Width, height and RGB rows (top first) of an uncompressed 24-bit BMP.
export function readBmp24(file) {
  const data = fs.readFileSync(file);
  if (data.toString('latin1', 0, 2) !== 'BM') throw new Error(`${file}: not a BMP file`);
  const offset = data.readUInt32LE(10);
  const width = data.readInt32LE(18);
  const height = data.readInt32LE(22);
  const bits = data.readUInt16LE(28);
  if (bits !== 24) throw new Error(`${file}: ${bits} bits per pixel`);
  const stride = Math.ceil(width * 3 / 4) * 4;
  const rgb = Buffer.alloc(width * Math.abs(height) * 3);
  for (let y = 0; y < Math.abs(height); y++) {
    const row = offset + (height > 0 ? Math.abs(height) - 1 - y : y) * stride;
    for (let x = 0; x < width; x++) {
      rgb[(y * width + x) * 3] = data[row + x * 3 + 2];
      rgb[(y * width + x) * 3 + 1] = data[row + x * 3 + 1];
      rgb[(y * width + x) * 3 + 2] = data[row + x * 3];
    }
  }
  return { width, height: Math.abs(height), rgb };
}
