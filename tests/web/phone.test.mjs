// The browser build on a phone, in Chromium's phone emulation (a 390 x 844
// screen at three device pixels to the CSS pixel, with touch), held either
// way, and played by touch alone.
//
// node --test phone.test.mjs, with ZORVO_WEB_DIR (the built page).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  BUTTONS, FRAME_HEIGHT, FRAME_WIDTH, SETTLE_MS, bodyBox, compareFrames, frameOf, launch, openGame,
  pageErrors, pagePoint, rollIntoLevelTwo, serve, waitFor,
} from './browser.mjs';

const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const LANDSCAPE = { ...PORTRAIT, width: 844, height: 390 };
const CONTROLS = ['roll left', 'roll right', 'jump', 'pause'];
const SMALLEST_CONTROL = 48; // CSS pixels a side, for a fingertip
// Rows that the overlay's top and bottom bars cover once they have slid in.
const BAR_ROWS = [[0, 60], [425, 475]];
const BODY_REACH = 40;       // frame pixels about the body that a creep may change

let server;
let browser;

before(async () => {
  if (!process.env.ZORVO_WEB_DIR) throw new Error('ZORVO_WEB_DIR is not set');
  server = await serve(process.env.ZORVO_WEB_DIR);
  browser = await launch('chromium');
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// The control of that label, found as a screen reader finds it: a button
// by its accessible name.
async function control(page, label) {
  const handle = await page.$(`aria/${label}[role="button"]`);
  assert.ok(handle, `a button labelled "${label}"`);
  return handle;
}

async function centreOf(handle) {
  const box = await handle.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Where everything the player needs lies, in CSS pixels of the viewport.
function layout() {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  return {
    viewport: { width: window.innerWidth, height: window.innerHeight },
    frame: box(document.getElementById('frame')),
    title: box(document.querySelector('h1')),
    prompt: box(document.getElementById('prompt-text')),
    promptText: document.getElementById('prompt-text').textContent,
    rendering: getComputedStyle(document.getElementById('frame')).imageRendering,
    pageText: document.body.innerText,
  };
}

const inside = (inner, outer) => inner.left >= outer.left && inner.top >= outer.top &&
  inner.right <= outer.right && inner.bottom <= outer.bottom;
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test('the page fits a phone held either way, with four touch controls found by their labels', async () => {
  for (const [name, viewport] of [['portrait', PORTRAIT], ['landscape', LANDSCAPE]]) {
    const page = await openGame(browser, server, { viewport });
    const shown = await page.evaluate(layout);
    const screen = { left: 0, top: 0, right: viewport.width, bottom: viewport.height };

    if (name === 'portrait') assert.equal(shown.frame.width, viewport.width, `${name}: the full width`);
    // Sideways the frame is as tall as the screen, less its margins.
    else assert.ok(shown.frame.height >= viewport.height - 16, `${name}: ${shown.frame.height} of ${viewport.height}`);
    assert.ok(Math.abs(shown.frame.width * FRAME_HEIGHT - shown.frame.height * FRAME_WIDTH) < 1, `${name}: the frame's shape`);
    assert.equal(shown.rendering, 'pixelated', name);
    assert.ok(inside(shown.frame, screen), `${name}: the frame on the screen ${JSON.stringify(shown.frame)}`);
    assert.ok(inside(shown.prompt, shown.frame), `${name}: the prompt in the frame`);
    assert.equal(shown.promptText, 'Tap or press a key to start', name);
    assert.ok(!overlap(shown.title, shown.frame), `${name}: the title clear of the frame`);
    assert.ok(!/open this page on a computer/i.test(shown.pageText), `${name}: no note sending the player elsewhere`);

    const boxes = [];
    for (const label of CONTROLS) {
      const box = await (await control(page, label)).boundingBox();
      const edges = { left: box.x, top: box.y, right: box.x + box.width, bottom: box.y + box.height };
      assert.ok(box.width >= SMALLEST_CONTROL && box.height >= SMALLEST_CONTROL, `${name}, ${label}: ${box.width} x ${box.height}`);
      assert.ok(inside(edges, screen), `${name}, ${label}: on the screen`);
      assert.ok(!overlap(edges, shown.frame), `${name}, ${label}: clear of the frame`);
      for (const other of boxes) assert.ok(!overlap(edges, other), `${name}, ${label}: clear of the others`);
      boxes.push(edges);
    }
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  }
});

// Polls until the frame has not changed over a few passes; gives it.
async function stillFrame(page, what) {
  let last = null;
  let since = 0;
  return waitFor(async () => {
    const frame = await frameOf(page);
    const passes = await page.evaluate(() => window.zorvo.passes);
    if (!last || !frame.equals(last)) [last, since] = [frame, passes];
    return passes - since >= 10 ? frame : null;
  }, SETTLE_MS, what);
}

test('a touch-only player starts, rolls into level 2 with roll right and jump, and pauses and resumes by tap', async () => {
  const page = await openGame(browser, server, { viewport: PORTRAIT });
  const touch = page.touchscreen;
  const middle = await pagePoint(page, FRAME_WIDTH / 2, FRAME_HEIGHT / 2);
  await touch.tap(middle.x, middle.y);
  await page.waitForFunction(() => window.zorvo.passes >= 1, { timeout: 10000 });
  await stillFrame(page, 'level 1 at rest');

  // A thumb holds roll right while the other taps jump, each tap as short
  // as a touch can be.
  const right = await centreOf(await control(page, 'roll right'));
  const jump = await centreOf(await control(page, 'jump'));
  let thumb = null;
  await rollIntoLevelTwo(page, {
    holdRight: async () => { thumb = await touch.touchStart(right.x, right.y); },
    letGoRight: () => thumb.end(),
    jump: () => touch.tap(jump.x, jump.y),
  });
  const playing = await stillFrame(page, 'level 2 at rest');

  const pause = await centreOf(await control(page, 'pause'));
  await touch.tap(pause.x, pause.y);
  // The overlay: its bars change every pixel of their rows.
  const outsideBars = (x, y) => !BAR_ROWS.some(([top, bottom]) => y >= top && y < bottom);
  await waitFor(async () => compareFrames(await frameOf(page), playing, outsideBars).differing ===
                            BAR_ROWS.reduce((sum, [top, bottom]) => sum + (bottom - top) * FRAME_WIDTH, 0),
                SETTLE_MS, 'the overlay over the frame');
  await stillFrame(page, 'the overlay shown');

  // Back to level 2 as it was, but for where a body at rest on a slope may
  // have crept to.
  const body = bodyBox(playing);
  const nearBody = (x, y) => x > body.left - BODY_REACH && x < body.right + BODY_REACH &&
                             y > body.top - BODY_REACH && y < body.bottom + BODY_REACH;
  const resume = await pagePoint(page, BUTTONS.x, BUTTONS.resume);
  await touch.tap(resume.x, resume.y);
  await waitFor(async () => compareFrames(await frameOf(page), playing, nearBody).worst === 0, SETTLE_MS,
                'level 2 back as it was');
  assert.deepEqual(await pageErrors(page), []);
  await page.close();
});
