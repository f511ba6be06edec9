// The browser build in one engine (ZORVO_ENGINE: chromium, firefox or
// webkit), served on loopback and held against the desktop build's frames
// captured in the same run.
//
// node --test web.test.mjs, with ZORVO_WEB_DIR (the built page),
// ZORVO_DESKTOP_FRAMES (a folder of the desktop frames, see
// desktop_frames.py, and the story's lines, see story_lines.cpp) and
// ZORVO_DESKTOP_SDL, the SDL 1.2 the desktop build was built on
// (sdl-classic or sdl12-compat).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  BUTTONS, BUTTON_BAND, FRAME_HEIGHT, FRAME_WIDTH, SETTLE_MS, SPACE, bodyBox, clickAt, compareFrames, frameOf, holdOver,
  launch, openGame, pageErrors, pointAt, press, readBmp24, readPpm, rollIntoLevelTwo, serve, startGame,
  storyShown, waitFor,
} from './browser.mjs';

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set`);
  return process.env[name];
};

const POINTER_AT = [500, 300];      // as in desktop_frames.py
const POINTER_HALF = 48;            // the pointer frame is 96 x 96
// The overlay's clock, "1:30:0s PM" ending at 620: the desktop's calendar is
// frozen, the page's runs on from the same moment.
const CLOCK_BOX = { left: 505, right: 625, top: 38, bottom: 59 };
const FIXED_EPOCH_MS = 1709213400000; // 2024-02-29 13:30:00 UTC, as fixed_calendar.c

let server;
let browser;
let desktop;
let scratch;
let story;

function fixCalendar(epochMs) {
  const RealDate = Date;
  const start = performance.now();
  const now = () => epochMs + (performance.now() - start);
  function FixedDate(...args) {
    if (!new.target) return new RealDate(now()).toString();
    return args.length ? new RealDate(...args) : new RealDate(now());
  }
  FixedDate.now = now;
  FixedDate.UTC = RealDate.UTC;
  FixedDate.parse = RealDate.parse;
  FixedDate.prototype = RealDate.prototype;
  window.Date = FixedDate;
}

const inClock = (x, y) => x >= CLOCK_BOX.left && x < CLOCK_BOX.right && y >= CLOCK_BOX.top && y < CLOCK_BOX.bottom;
const inPointer = (x, y) => Math.abs(x - POINTER_AT[0] + 0.5) < POINTER_HALF && Math.abs(y - POINTER_AT[1] + 0.5) < POINTER_HALF;

// Counts the key repeats that the browser sends, ahead of the page's own
// listeners.
function countRepeats() {
  window.repeatsSeen = 0;
  window.addEventListener('keydown', (event) => { if (event.repeat) window.repeatsSeen++; }, true);
}

async function openFixed(before = '') {
  return openGame(browser, server, { before: `(${fixCalendar})(${FIXED_EPOCH_MS}); (${countRepeats})(); ${before}` });
}

// Polls the canvas until it is want exactly: the browser draws the same bytes
// as the desktop. Fails with the closest it came.
async function waitForFrame(page, want, what, skip) {
  let closest = null;
  try {
    return await waitFor(async () => {
      const got = await frameOf(page);
      const result = compareFrames(got, want, skip);
      if (!closest || result.worst < closest.worst) closest = result;
      return result.worst === 0 ? got : null;
    }, SETTLE_MS, what);
  } catch (error) {
    error.message += `; closest: ${closest.worst} levels at ${closest.where}, ${closest.differing} pixels differ`;
    throw error;
  }
}

// Started with the pointer where the desktop's was, at rest in level 1;
// before is script source run ahead of the page's own.
async function restingGame(before) {
  const page = await openFixed(before);
  await startGame(page, ...POINTER_AT);
  await pointAt(page, ...POINTER_AT);
  await waitForFrame(page, desktop.rest, 'level 1 at rest as on the desktop');
  return page;
}

// Presses key with count browser auto-repeats before its release.
async function pressWithRepeats(page, key, count) {
  await page.keyboard.down(key);
  for (let i = 0; i < count; i++) {
    const passes = await page.evaluate(() => window.zorvo.passes);
    await page.keyboard.down(key); // held down again: a repeat
    await waitFor(() => page.evaluate((n) => window.zorvo.passes > n, passes), 5000, 'a pass');
  }
  await page.keyboard.up(key);
}

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvo-web-'));
  const frames = env('ZORVO_DESKTOP_FRAMES');
  desktop = Object.fromEntries(['first', 'rest', 'overlay'].map((name) => [name, readPpm(path.join(frames, `${name}.ppm`)).rgb]));
  story = JSON.parse(fs.readFileSync(path.join(frames, 'story.json'), 'utf8'));
  server = await serve(env('ZORVO_WEB_DIR'));
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

test('the first and resting frames of level 1 match the desktop', async () => {
  const page = await openFixed();
  await page.evaluate(() => {
    window.zorvo.afterPass = (count) => {
      if (count === 1) window.firstFrame = window.grabFrame();
    };
  });
  await startGame(page, ...POINTER_AT);
  const first = Buffer.from(await page.evaluate(() => window.firstFrame), 'base64');
  const result = compareFrames(first, desktop.first);
  assert.equal(result.worst, 0, `first frame: ${JSON.stringify(result)}`);

  await pointAt(page, ...POINTER_AT);
  await waitForFrame(page, desktop.rest, 'level 1 at rest as on the desktop');
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

test('Escape opens and closes the overlay once per press, however long the key repeats', async () => {
  const page = await restingGame();

  await pressWithRepeats(page, 'Escape', 8);
  await waitForFrame(page, desktop.overlay, 'the overlay shown as on the desktop', inClock);
  await pressWithRepeats(page, 'Escape', 8);
  await waitForFrame(page, desktop.rest, 'the overlay closed and level 1 back');
  assert.equal(await page.evaluate(() => window.repeatsSeen), 16, 'the browser sent its repeats');
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

// The path of the download name in folder once the whole file is there:
// some browsers create the file first and fill it afterwards.
function savedFile(folder, name) {
  const file = path.join(folder, name);
  if (!fs.existsSync(file)) return null;
  const data = fs.readFileSync(file);
  return data.length >= 6 && data.readUInt32LE(2) === data.length ? file : null;
}

test('Save downloads screenshotN.bmp of the frozen frame, numbered within the visit', async () => {
  const page = await restingGame();
  const rest = await frameOf(page);
  const downloads = await browser.downloadsOf(page, scratch);

  await press(page, 'Escape');
  await waitForFrame(page, desktop.overlay, 'the overlay shown', inClock);
  for (const name of ['screenshot1.bmp', 'screenshot2.bmp']) {
    await clickAt(page, BUTTONS.x, BUTTONS.save);
    const file = await waitFor(() => savedFile(downloads, name), SETTLE_MS, name).catch((error) => {
      error.message += `; the download folder holds ${JSON.stringify(fs.readdirSync(downloads))}`;
      throw error;
    });
    const bmp = readBmp24(file);
    assert.deepEqual([bmp.width, bmp.height], [FRAME_WIDTH, FRAME_HEIGHT]);
    // The world as it stood when the overlay opened, without the pointer.
    const result = compareFrames(bmp.rgb, rest, inPointer);
    assert.equal(result.worst, 0, `${name}: ${JSON.stringify(result)}`);
  }
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

test('Right rolls the body, Space hops it over the step, and it reaches level 2', async () => {
  const page = await restingGame();
  await rollIntoLevelTwo(page, {
    holdRight: () => page.keyboard.down('ArrowRight'),
    letGoRight: () => page.keyboard.up('ArrowRight'),
    jump: () => press(page, SPACE),
  });
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

// One pad in the page's gamepad list, ahead of the page's own script, in the
// browser's standard mapping: buttons 0 to 16 (0 the bottom face button, 9
// Start, 12 to 15 the d-pad) and axes 0 to 3 (0 and 1 the left stick, down
// positive). It is listed as Chromium lists pads: in the first of four places,
// the others empty. The test moves it through window.testPad; each change
// gets a new timestamp, as a real pad's does, which is how readers of the
// list tell a change.
function stubPad() {
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  const changed = () => { pad.timestamp = performance.now(); };
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad, null, null, null] });
  window.testPad = {
    button: (i, down) => { pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 }; changed(); },
    axis: (i, value) => { pad.axes[i] = value; changed(); },
  };
}

const PAD = { jump: 0, start: 9, across: 0, down: 1 };

function setPadButton(page, button, down) {
  return page.evaluate((b, d) => window.testPad.button(b, d), button, down);
}

function setPadAxis(page, axis, value) {
  return page.evaluate((a, v) => window.testPad.axis(a, v), axis, value);
}

function pressPad(page, button) {
  return holdOver(page, () => setPadButton(page, button, true), () => setPadButton(page, button, false));
}

function pushStick(page, axis, value) {
  return holdOver(page, () => setPadAxis(page, axis, value), () => setPadAxis(page, axis, 0));
}

test('a standard pad\'s stick rolls the body, its bottom button hops it over the step, and it reaches level 2', async () => {
  const page = await restingGame(`(${stubPad})()`);
  await rollIntoLevelTwo(page, {
    holdRight: () => setPadAxis(page, PAD.across, 1),
    letGoRight: () => setPadAxis(page, PAD.across, 0),
    jump: () => pressPad(page, PAD.jump),
  });
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

// The overlay's buttons whose band, where the pointer lights them, differs
// from the desktop's overlay, on which none is lit.
function litButtons(frame) {
  const { left, right, halfHeight } = BUTTON_BAND;
  const outside = (centre) => (x, y) => !(x > left && x < right && Math.abs(y - centre) < halfHeight);
  return ['resume', 'exit', 'save'].filter((name) => compareFrames(frame, desktop.overlay, outside(BUTTONS[name])).worst > 0);
}

test('Start on a standard pad opens the overlay, the stick moves its focus and the bottom button presses it', async () => {
  const page = await restingGame(`(${stubPad})()`);

  await pressPad(page, PAD.start);
  await waitForFrame(page, desktop.overlay, 'the overlay shown as on the desktop, no button lit', inClock);
  for (const [push, lit] of [[1, 'exit'], [1, 'save'], [-1, 'exit']]) {
    await pushStick(page, PAD.down, push);
    let seen = null;
    await waitFor(async () => {
      seen = litButtons(await frameOf(page));
      return seen.length === 1 && seen[0] === lit;
    }, SETTLE_MS, `${lit} lit after the stick at ${push}`).catch((error) => {
      error.message += `; lit: ${JSON.stringify(seen)}`;
      throw error;
    });
  }
  await pressPad(page, PAD.jump);
  await page.waitForFunction(() => window.zorvo.state === 'ended', { timeout: SETTLE_MS });
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

// Counts what goes onto the canvas, ahead of the page's own script.
function countPuts() {
  window.putsSeen = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.putsSeen++;
    return put.apply(this, args);
  };
}

test('a frame at rest is not put on the canvas again, and a canvas handed back blank gets it back', async () => {
  const page = await openGame(browser, server, {
    before: `(${fixCalendar})(${FIXED_EPOCH_MS}); (${countPuts})()`,
  });
  await startGame(page, ...POINTER_AT);
  await pointAt(page, ...POINTER_AT);
  await waitForFrame(page, desktop.rest, 'level 1 at rest as on the desktop');
  // Once the last change is on the canvas, nothing more goes there.
  const passes = async () => page.evaluate(() => window.zorvo.passes);
  const puts = async () => page.evaluate(() => window.putsSeen);
  let seen = await puts();
  let since = await passes();
  await waitFor(async () => {
    const now = await puts();
    if (now !== seen) [seen, since] = [now, await passes()];
    return (await passes()) - since >= 60;
  }, SETTLE_MS, '60 passes with nothing put on the canvas');

  // As the browser does when it restores a dropped context.
  await page.evaluate(() => {
    const canvas = document.getElementById('frame');
    canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
    canvas.dispatchEvent(new Event('contextrestored'));
  });
  await waitForFrame(page, desktop.rest, 'level 1 back on the blanked canvas');
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

test('the music starts with the first gesture', async () => {
  const page = await openFixed();
  assert.equal(await page.evaluate(() => window.zorvo.musicPlaying()), false);
  await startGame(page, ...POINTER_AT);
  await waitFor(() => page.evaluate(() => window.zorvo.musicPlaying()), SETTLE_MS, 'the music playing');
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

// Takes the track out of the page's files at the click that starts the
// game, ahead of the page's own listener.
function removeTrack() {
  window.addEventListener('pointerdown', () => {
    window.trackRemoved = FS.analyzePath('/Media/Game/Ethereal Winds.ogg').exists;
    FS.unlink('/Media/Game/Ethereal Winds.ogg');
  }, { capture: true, once: true });
}

test('a missing track leaves the game playing in silence', async () => {
  const page = await openGame(browser, server, {
    before: `(${fixCalendar})(${FIXED_EPOCH_MS}); (${removeTrack})()`,
  });
  await startGame(page, ...POINTER_AT);
  assert.equal(await page.evaluate(() => window.trackRemoved), true, 'the track was there to remove');
  await pointAt(page, ...POINTER_AT);
  await waitForFrame(page, desktop.rest, 'level 1 at rest as on the desktop');
  await press(page, 'Escape');
  await waitForFrame(page, desktop.overlay, 'the overlay shown', inClock);
  assert.equal(await page.evaluate(() => window.zorvo.musicPlaying()), false);
  assert.equal(await page.evaluate(() => window.zorvo.state), 'running');
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

// Notes each sound the page starts through Web Audio with the mixer channel
// it plays on (-1 for the music), ahead of the page's own script.
function noteSounds() {
  window.soundsStarted = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const channel = SDL.channels.findIndex((c) => c.audio && c.audio.webAudioNode === this);
    window.soundsStarted.push(channel);
    return start.apply(this, args);
  };
}

// The body's sounds, on the channels shell/sound_effects.h gives them.
const JUMP_CHANNEL = 0;
const LAND_CHANNEL = 1;
const RISE_PIXELS = 40; // how far the body's top rises to count as a jump (a jump rises some 128)

test("the body's sounds play on their channels, and M silences them", async () => {
  const page = await restingGame(`(${noteSounds})()`);
  const started = () => page.evaluate(() => window.soundsStarted.filter((channel) => channel >= 0));
  const restTop = bodyBox(desktop.rest).top;
  const bodyTop = async () => (bodyBox(await frameOf(page)) || { top: restTop }).top;
  // Space, the body in the air, and down again. The controls line goes with
  // the first jump, so the frame at rest is the desktop's no more.
  const jump = async (what) => {
    await press(page, SPACE);
    await waitFor(async () => (await bodyTop()) < restTop - RISE_PIXELS, SETTLE_MS, `${what} in the air`);
    await waitFor(async () => (await bodyTop()) === restTop, SETTLE_MS, `${what} down again`);
  };
  // The body fell onto the first screen's floor as the game began.
  await waitFor(async () => (await started()).includes(LAND_CHANNEL), SETTLE_MS, 'the landing sound');

  await jump('the jump');
  await waitFor(async () => (await started()).includes(JUMP_CHANNEL), SETTLE_MS, 'the jump sound');
  await waitFor(async () => (await started()).filter((c) => c === LAND_CHANNEL).length === 2, SETTLE_MS,
                "the jump's landing sound");

  await press(page, 'm');
  const before = await started();
  await jump('the muted jump');
  assert.deepEqual(await started(), before, 'a sound started while muted');
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

test('Exit stops the loop and the music and offers a new start', async () => {
  const page = await restingGame();
  await waitFor(() => page.evaluate(() => window.zorvo.musicPlaying()), SETTLE_MS, 'the music playing');
  await press(page, 'Escape');
  await waitForFrame(page, desktop.overlay, 'the overlay shown', inClock);
  await clickAt(page, BUTTONS.x, BUTTONS.exit);

  await page.waitForFunction(() => window.zorvo.state === 'ended', { timeout: SETTLE_MS });
  const passes = await page.evaluate(() => window.zorvo.passes);
  // Still ended, and not one pass more, after as many animation frames again.
  await page.evaluate(() => new Promise((done) => {
    let frames = 30;
    const next = () => (--frames ? requestAnimationFrame(next) : done());
    requestAnimationFrame(next);
  }));
  assert.equal(await page.evaluate(() => window.zorvo.passes), passes);
  assert.equal(await page.evaluate(() => window.zorvo.musicPlaying()), false);
  assert.equal(await page.$eval('#ended', (cover) => !cover.hidden && cover.textContent.includes('ended')), true);

  await page.click('#again');
  await page.waitForFunction(() => window.zorvo && window.zorvo.state === 'ready', { timeout: 30000 });
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});

// Whole device pixels where they leave at most a tenth of the room unused,
// the whole room otherwise (the body's margins are 8 px at the sides).
test('the page scales the frame by whole factors where they fill the room, and fills it where they do not', async () => {
  const cases = [
    { viewport: { width: 1400, height: 1100 }, width: 1280 }, // 2 of 2.16
    { viewport: { width: 2000, height: 1600 }, width: 1920 }, // 3 of 3.1
    { viewport: { width: 700, height: 600 }, width: 640 },    // 1 of 1.07
    { viewport: { width: 1000, height: 900 }, width: 984 },   // 1 of 1.54: the width
  ];
  for (const c of cases) {
    const page = await openGame(browser, server, { viewport: c.viewport });
    const shown = await page.evaluate(() => {
      const frame = document.getElementById('frame');
      const box = frame.getBoundingClientRect();
      return { width: box.width, height: box.height, rendering: getComputedStyle(frame).imageRendering,
               controls: [...document.querySelectorAll('button.control')].filter((b) => b.getClientRects().length).length,
               prompt: document.getElementById('prompt-text').textContent };
    });
    const label = JSON.stringify(c.viewport);
    assert.equal(shown.width, c.width, label);
    assert.equal(shown.width * FRAME_HEIGHT, shown.height * FRAME_WIDTH, label);
    assert.equal(shown.rendering, 'pixelated', label);
    // A mouse for a pointer: no touch controls, and a click starts.
    assert.equal(shown.controls, 0, label);
    assert.equal(shown.prompt, 'Click or press a key to start', label);
    await page.close();
  }
});

test('a reader hears the first screen with its controls line, and level 2\'s lines once the body is there', async () => {
  const page = await restingGame();
  assert.deepEqual(await storyShown(page), [...story.levels[1], story.controls]);
  assert.equal(await page.$eval('#story', (region) => region.getAttribute('aria-live')), 'polite');
  await rollIntoLevelTwo(page, {
    holdRight: () => page.keyboard.down('ArrowRight'),
    letGoRight: () => page.keyboard.up('ArrowRight'),
    jump: () => press(page, SPACE),
  });
  await waitFor(async () => JSON.stringify(await storyShown(page)) === JSON.stringify(story.levels[2]),
                SETTLE_MS, "level 2's lines in the region");
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});
