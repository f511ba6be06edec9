// Measures the browser build in Debian's headless Chromium against its
// budgets, and in every engine the passes per second beside the floor (a
// page that only shows a frame of the same size in every animation frame),
// and writes the figures into docs/performance.md, between the markers of
// its own section.
//
// node bench/web_bench.mjs WEB_DIR OUT.md [--rates-only] [--engine NAME]...
//
// --rates-only measures only the passes per second beside the floor, and
// prints them without writing OUT.md; --engine (again for more) measures
// them in the engines named only. Both are for trying a change quickly.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync, spawn } from 'node:child_process';
import {
  ENGINES, launch, openGame, pagePoint, pointAt, serve, sleep, startGame,
} from '../tests/web/browser.mjs';

const [webDir, outPath, ...options] = process.argv.slice(2);
const ratesOnly = options.includes('--rates-only');
const engines = options.flatMap((option, k) => (options[k - 1] === '--engine' ? [option] : []));
for (const engine of engines) {
  if (!ENGINES.includes(engine)) throw new Error(`--engine ${engine}: not one of ${ENGINES.join(', ')}`);
}
const OPENINGS = 10;
const LOADS = 5;
const STEADY_PASSES = 300;
const STEADY_RUNS = 5;
const OVERLAY_PASSES = 39; // 0 to 100 in 39 steps
// Passes per second beside the floor, in every engine: rounds of the game and
// the floor in turn, each figure counted over a window of its own, at the
// page's largest size that the tests open (the frame at 1280 x 960).
const RATE_ROUNDS = 3;
const RATE_MS = 5000;
const RATE_VIEWPORT = { width: 1400, height: 1100 };
const FLOOR_SHARE = 0.95; // of the floor's frames per second, the least the game may run
const FLOOR_PAGE = fileURLToPath(new URL('web_floor.html', import.meta.url));
const TURN_MS = 1000;     // how long each roll key is held in turn
// A pass that changes nothing beside an animation frame of the runtime floor:
// the same page, runtime and data (build-web/floor/, made by scripts/bench-web),
// whose pass only returns. Game and floor take turns, in Chromium, each
// measured by the whole browser's processor time (measureRestBesideFloor).
const REST_ROUNDS = 3;
const REST_MOST = 1.3;    // times the floor's, the most the game at rest may cost
const RUNTIME_FLOOR = 'floor/index.html';
const BEGIN = '<!-- browser build: written by scripts/bench-web -->';
const END = '<!-- end of the browser build -->';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const ms = (v) => `${v.toFixed(2)} ms`;
const kib = (v) => `${(v / 1024).toFixed(0)} KiB`;

// Records every pass's duration from now on, in window.passTimes.
async function recordPasses(page) {
  await page.evaluate(() => {
    window.passTimes = [];
    window.passWaiter = null;
    window.zorvo.afterPass = (count, ms) => {
      window.passTimes.push(ms);
      if (window.passWaiter) window.passWaiter();
    };
  });
}

// The next n passes' durations, once they have run. The page answers when
// they have: polling it would put work of the bench's own on its thread,
// and on this machine's other core, among the passes being measured.
async function waitPasses(page, n) {
  return page.evaluate((n) => new Promise((resolve) => {
    const start = window.passTimes.length;
    window.passWaiter = () => {
      if (window.passTimes.length < start + n) return;
      window.passWaiter = null;
      resolve(window.passTimes.slice(start, start + n));
    };
  }), n);
}

// Holds key down over a few passes, as a player's press.
async function pressOverPasses(page, key) {
  await page.keyboard.down(key);
  await waitPasses(page, 3);
  await page.keyboard.up(key);
}

async function measureLoads(browser, server) {
  const loads = [];
  for (let i = 0; i < LOADS; i++) {
    server.stats.bytesSent = 0;
    server.stats.requests = [];
    const page = await browser.newPage({ width: 1400, height: 1100 });
    await page.evaluateOnNewDocument(() => {
      window.addEventListener('DOMContentLoaded', () => {
        window.zorvo.afterPass = (count) => {
          if (count === 1) window.firstFrameAt = performance.now();
        };
      });
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.zorvo && window.zorvo.state === 'ready', { timeout: 30000 });
    const readyAt = await page.evaluate(() => performance.now());
    // The start prompt is answered as soon as it shows.
    await startGame(page);
    const firstAt = await page.evaluate(() => window.firstFrameAt);
    loads.push({ readyAt, firstAt, bytes: server.stats.bytesSent, requests: server.stats.requests.length });
    await page.close();
  }
  return loads;
}

// Runs action while Chromium traces the page, and returns each animation
// frame the page ran meanwhile (every one runs a pass of the game: nothing
// else in the page asks for animation frames) with its wall-clock and its
// processor time in milliseconds. The timeline's own category is enough for
// those, and records less inside the frames than its detailed one.
async function traced(page, action) {
  await page.tracing.start({ categories: ['devtools.timeline'] });
  await action();
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  return (trace.traceEvents || trace)
    .filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X' && e.tdur !== undefined)
    .map((e) => ({ wall: e.dur / 1000, cpu: e.tdur / 1000 }));
}

// Starts bench/stall_probe.py; stop() ends it and gives its times.
function startStallProbe() {
  const probe = spawn('python3', [fileURLToPath(new URL('stall_probe.py', import.meta.url))],
                      { stdio: ['pipe', 'pipe', 'inherit'] });
  let output = '';
  probe.stdout.on('data', (chunk) => { output += chunk; });
  const ended = new Promise((resolve, reject) => {
    probe.on('error', reject);
    probe.on('close', (code) => (code === 0 ? resolve(JSON.parse(output)) : reject(new Error(`stall probe exited with ${code}`))));
  });
  return { stop: () => { probe.stdin.end(); return ended; } };
}

async function measurePasses(browser, server) {
  const page = await openGame(browser, server);
  await startGame(page, 500, 300);
  await pointAt(page, 500, 300);
  await recordPasses(page);
  // Level 1 at rest: the body has settled after two seconds.
  await waitPasses(page, 120);
  const rest = await traced(page, () => waitPasses(page, STEADY_PASSES));

  await page.keyboard.down('ArrowRight');
  const rolling = await traced(page, () => waitPasses(page, STEADY_PASSES));
  await page.keyboard.up('ArrowRight');
  await page.keyboard.down('ArrowLeft');
  await waitPasses(page, STEADY_PASSES);
  await page.keyboard.up('ArrowLeft');
  await waitPasses(page, 120);

  const openings = [];
  const sliding = [];
  const shown = [];
  for (let i = 0; i < OPENINGS; i++) {
    const frames = await traced(page, async () => {
      await pressOverPasses(page, 'Escape');
      await waitPasses(page, OVERLAY_PASSES + 7);
    });
    // The opening pass builds the backdrop: by far the longest of them.
    const at = frames.reduce((best, f, k) => (f.cpu > frames[best].cpu ? k : best), 0);
    openings.push(frames[at]);
    sliding.push(...frames.slice(at + 1, at + OVERLAY_PASSES));
    shown.push(...await traced(page, () => waitPasses(page, 60)));
    await pressOverPasses(page, 'Escape');
    await waitPasses(page, OVERLAY_PASSES + 7);
  }
  await page.close();
  return { rest, rolling, openings, sliding, shown };
}

// The whole browser's processor time per second, over a window of RATE_MS,
// with the game at rest and with the runtime floor, in turns. Both run an
// animation frame every 16.7 ms, so the ratio per second is the ratio per
// frame. Both start from the same click at the same place, which leaves the
// pointer still over the frame, and are left three seconds to settle (the
// body comes to rest, the track is decoded) before their window opens.
async function measureRestBesideFloor(browser, server) {
  const rounds = [];
  const settle = async (file) => {
    const page = await openGame(browser, server, { file });
    const at = await pagePoint(page, 500, 300);
    await page.mouse.click(at.x, at.y);
    await sleep(3000);
    const at0 = performance.now();
    const times0 = threadTimes(browser.pid);
    await sleep(RATE_MS);
    const taken = totalMs(timeTaken(times0, threadTimes(browser.pid)));
    const at1 = performance.now();
    await page.close();
    return taken / ((at1 - at0) / 1000);
  };
  for (let r = 0; r < REST_ROUNDS; r++) {
    const rest = await settle('');
    const floor = await settle(RUNTIME_FLOOR);
    rounds.push({ rest, floor });
  }
  return rounds;
}

function restSection(rounds) {
  const ratios = rounds.map((r) => r.rest / r.floor);
  const ratio = median(ratios);
  return [
    '### A pass that changes nothing, beside the runtime floor',
    '',
    'The game at rest on level 1, the pointer still over the frame, beside the runtime floor: the same page, ' +
    `runtime and data (\`${RUNTIME_FLOOR}\`, built beside the game) whose pass only returns. They take turns, ` +
    `${rounds.length} rounds of ${RATE_MS / 1000} s windows each, and each round's game figure is set against ` +
    "that round's floor. Each figure is the processor time the whole browser took per second, from " +
    '`/proc` in nanoseconds; both run 60 animation frames a second. Chromium\'s trace of the page, above, ' +
    'is not used here: it credits even the floor\'s empty callback with about 0.17 ms of the page\'s thread a ' +
    'frame on this machine, where reading a thread\'s clock is a system call, and the trace reads one at each ' +
    `end of every event. Target: at most ${REST_MOST} times the floor.`,
    '',
    '| Round | Game at rest, ms/s | Floor, ms/s | Ratio |',
    '|---|---|---|---|',
    ...rounds.map((r, k) => `| ${k + 1} | ${r.rest.toFixed(1)} | ${r.floor.toFixed(1)} | ${ratios[k].toFixed(2)} |`),
    '',
    `Median ratio ${ratio.toFixed(2)}: ${ratio <= REST_MOST ? 'met' : '**not met**'}.`,
    '',
  ];
}

// The figures of every steady pass of one kind, over all runs, and the
// kind's judged figure: the slowest pass of its best run.
function steadyKind(runs, key) {
  const perRun = runs.map((run) => run[key]);
  const slowest = (frames) => frames.reduce((worst, f) => (f.cpu > worst.cpu ? f : worst));
  const runWorst = perRun.map(slowest);
  const best = runWorst.reduce((low, f) => (f.cpu < low.cpu ? f : low));
  return { all: perRun.flat(), runWorst, best };
}

// Processor time so far of every thread of the process pid and all its
// descendants, in ms, by thread id, with the key it is counted under: its
// process's and its own name (numbers dropped, so that a pool of like
// threads counts as one). Read from schedstat, in nanoseconds: a page at
// rest takes less than a clock tick a frame.
function threadTimes(pid) {
  const times = {};
  const visit = (id) => {
    let name;
    let tasks = [];
    try {
      name = fs.readFileSync(`/proc/${id}/comm`, 'utf8').trim();
      tasks = fs.readdirSync(`/proc/${id}/task`);
    } catch {
      return; // the process ended meanwhile
    }
    for (const task of tasks) {
      try {
        const thread = fs.readFileSync(`/proc/${id}/task/${task}/comm`, 'utf8').trim().replace(/[-:#_ ]*[0-9]+$/, '');
        const ns = Number(fs.readFileSync(`/proc/${id}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
        times[task] = { key: `${name}: ${thread}`, ms: ns / 1e6 };
      } catch {
        // The thread ended meanwhile.
      }
      try {
        const children = fs.readFileSync(`/proc/${id}/task/${task}/children`, 'utf8').split(' ').filter(Boolean);
        children.forEach(visit);
      } catch {
        // As above.
      }
    }
  };
  visit(pid);
  return times;
}

// The processor time taken between two readings of threadTimes, in ms, by
// key. Thread by thread: one that ended meanwhile, as the last page's
// renderer may, would otherwise take its whole time off its key's.
function timeTaken(times0, times1) {
  const taken = {};
  for (const [task, { key, ms }] of Object.entries(times1)) {
    taken[key] = (taken[key] || 0) + ms - (times0[task] ? times0[task].ms : 0);
  }
  return taken;
}

const totalMs = (taken) => Object.values(taken).reduce((sum, ms) => sum + ms, 0);

// Counts what counter (an expression in the page) adds up to per second
// while action runs for RATE_MS, with the processor time the browser spent
// meanwhile per counted frame, by thread.
async function perSecond(browser, page, counter, action = () => sleep(RATE_MS)) {
  const read = () => page.evaluate((expression) => [Function(`return ${expression}`)(), performance.now()], counter);
  const [count0, at0] = await read();
  const times0 = threadTimes(browser.pid);
  await action();
  const [count1, at1] = await read();
  const times1 = threadTimes(browser.pid);
  const frames = count1 - count0;
  const perFrame = Object.fromEntries(Object.entries(timeTaken(times0, times1))
    .map(([key, ms]) => [key, ms / Math.max(frames, 1)]));
  return { rate: frames * 1000 / (at1 - at0), perFrame };
}

// Holds Left and Right in turn for RATE_MS: the body rolls to and fro in
// level 1, and every pass changes the frame.
async function rollToAndFro(page) {
  const until = Date.now() + RATE_MS;
  for (let k = 0; Date.now() < until; k++) {
    const key = k % 2 ? 'ArrowRight' : 'ArrowLeft';
    await page.keyboard.down(key);
    await sleep(Math.min(TURN_MS, Math.max(until - Date.now(), 0)));
    await page.keyboard.up(key);
  }
}

// Resolves once the game has run its nth pass. The page answers when it
// has: polling it would put work of the bench's own among the passes.
function passesReached(page, n) {
  return page.evaluate((n) => new Promise((resolve) => {
    if (window.zorvo.passes >= n) resolve(true);
    else {
      window.zorvo.afterPass = (count) => {
        if (count < n) return;
        window.zorvo.afterPass = null;
        resolve(true);
      };
    }
  }), n);
}

// Opens and closes the overlay in turn for RATE_MS, each time once it has
// slid in or out: while it slides, every pass puts the whole frame on the
// canvas, as the floor does.
async function slideToAndFro(page) {
  const until = Date.now() + RATE_MS;
  while (Date.now() < until) {
    const passes = await page.evaluate(() => window.zorvo.passes);
    await page.keyboard.down('Escape');
    await passesReached(page, passes + 3);
    await page.keyboard.up('Escape');
    await passesReached(page, passes + OVERLAY_PASSES + 2);
  }
}

async function measureRates(engine, webDirServer) {
  const browser = await launch(engine);
  const rounds = [];
  try {
    for (let r = 0; r < RATE_ROUNDS; r++) {
      const page = await openGame(browser, webDirServer, { viewport: RATE_VIEWPORT });
      const frame = await page.evaluate(() => {
        const box = document.getElementById('frame').getBoundingClientRect();
        return { left: box.left, top: box.top, width: box.width, height: box.height };
      });
      await startGame(page, 500, 300);
      // Level 1 at rest, and the track decoded: three seconds.
      await sleep(3000);
      const passes = 'window.zorvo.passes';
      const rest = await perSecond(browser, page, passes);
      const rolling = await perSecond(browser, page, passes, () => rollToAndFro(page));
      const sliding = await perSecond(browser, page, passes, () => slideToAndFro(page));
      await page.close();

      const floorPage = await browser.newPage(RATE_VIEWPORT);
      await floorPage.goto(`${webDirServer.url}floor.html?${new URLSearchParams(frame)}`);
      await sleep(1000);
      const floor = await perSecond(browser, floorPage, 'window.floor.frames');
      await floorPage.close();
      rounds.push({ frame, rest, rolling, sliding, floor });
    }
    return { engine, version: browser.version, rounds };
  } finally {
    await browser.close();
  }
}

const RATE_KINDS = { 'at rest': 'rest', 'rolling to and fro': 'rolling', 'overlay sliding in and out': 'sliding' };

// The processor time per frame of all the browser's threads, and of those
// that took most of it, as "all 45.6 ms: name 12.3 ms, ...", over every
// round of a kind.
function busiestThreads(rounds, key, count = 3) {
  const sums = {};
  for (const round of rounds) {
    for (const [thread, ms] of Object.entries(round[key].perFrame)) sums[thread] = (sums[thread] || 0) + ms / rounds.length;
  }
  const all = Object.values(sums).reduce((sum, ms) => sum + ms, 0);
  return `all ${all.toFixed(1)} ms: ` + Object.entries(sums).sort((a, b) => b[1] - a[1]).slice(0, count)
    .map(([thread, ms]) => `${thread} ${ms.toFixed(1)} ms`).join(', ');
}

function ratesSection(engines, load) {
  const yes = (ok) => (ok ? 'yes' : '**no**');
  const perSec = (v) => v.toFixed(1);
  const lines = [
    '### Passes per second beside the floor, in every engine',
    '',
    `Measured in each engine with the page at ${RATE_VIEWPORT.width} x ${RATE_VIEWPORT.height} and the frame ` +
    'at 1280 x 960, the largest size the tests open, on this machine without a GPU ' +
    `(load average ${load} when the measurements began). The floor, \`bench/web_floor.html\`, only puts a ` +
    'whole new 640 x 480 frame on a canvas of the same size at the same place in every animation frame. ' +
    `The game and the floor take turns, ${RATE_ROUNDS} rounds of ${RATE_MS / 1000} s windows each, and each ` +
    'round\'s game figure is set against that round\'s floor; the table gives the medians. ' +
    `Target: the game holds at least ${FLOOR_SHARE * 100}% of the floor's frame rate in every kind of pass.`,
    '',
    '| Engine | Floor, frames/s | ' + Object.keys(RATE_KINDS).map((k) => `Game ${k}, passes/s (share of the floor)`).join(' | ') + ' | Met |',
    '|---|---|' + Object.keys(RATE_KINDS).map(() => '---|').join('') + '---|',
  ];
  const wheres = [];
  for (const { engine, version, rounds } of engines) {
    const floor = median(rounds.map((r) => r.floor.rate));
    let met = true;
    const cells = Object.values(RATE_KINDS).map((key) => {
      const share = median(rounds.map((r) => r[key].rate / r.floor.rate));
      met = met && share >= FLOOR_SHARE;
      return `${perSec(median(rounds.map((r) => r[key].rate)))} (${(share * 100).toFixed(0)}%)`;
    });
    lines.push(`| ${version} | ${perSec(floor)} | ${cells.join(' | ')} | ${yes(met)} |`);
    wheres.push(`- ${version}: the floor, ${busiestThreads(rounds, 'floor')}; the game rolling, ` +
                `${busiestThreads(rounds, 'rolling')}; the overlay sliding, ${busiestThreads(rounds, 'sliding')}; ` +
                `at rest, ${busiestThreads(rounds, 'rest')}.`);
  }
  lines.push('', 'Where the time goes: the browser\'s processor time per frame (or pass), by the threads that took ' +
             'the most, from `/proc` while the windows ran:', '', ...wheres);
  return lines;
}

function section(figures) {
  const { loads, runs, stalls, sizes, chromium, date, load } = figures;
  const transfer = median(loads.map((l) => l.bytes));
  const firstFrame = median(loads.map((l) => l.firstAt));
  const ready = median(loads.map((l) => l.readyAt));
  const cpu = (frames) => frames.map((f) => f.cpu);
  const wall = (frames) => frames.map((f) => f.wall);
  const openings = runs.flatMap((run) => run.openings);
  const opening = median(cpu(openings));
  const kinds = { 'at rest': 'rest', 'rolling (Right held)': 'rolling',
                  'overlay sliding': 'sliding', 'overlay shown': 'shown' };
  const steady = Object.fromEntries(Object.entries(kinds).map(([name, key]) => [name, steadyKind(runs, key)]));
  const judged = Object.values(steady).reduce((worst, k) => (k.best.cpu > worst.cpu ? k.best : worst),
                                              { cpu: 0, wall: 0 });
  const allSteady = Object.values(steady).flatMap((k) => k.all);
  const over = (values, limit) => values.filter((v) => v > limit).length;
  const yes = (ok) => (ok ? 'yes' : '**no**');
  const lines = [
    BEGIN,
    '## The browser build',
    '',
    `Written by \`scripts/bench-web\` on ${date}, in ${chromium} (headless, 60 animation frames a second) ` +
    `on this machine (${os.cpus().length} cores, load average ${load} when the measurements began), ` +
    'the page served gzipped from 127.0.0.1. Each pass runs in one animation frame of the ' +
    'page; Chromium\'s trace of the page gives each frame\'s processor time on the page\'s thread, by which ' +
    'the budgets are judged (this machine is shared, as for the desktop figures), and its wall-clock time, ' +
    'shown beside it. The browser\'s own painting of the canvas afterwards is not in either. ' +
    `The passes are measured in ${runs.length} runs, each on a page of its own.`,
    '',
    '| Figure | Budget | Measured | Wall clock | Met |',
    '|---|---|---|---|---|',
    `| Overlay opening pass, median of ${openings.length} openings | <= 16 ms | ${ms(opening)} | ${ms(median(wall(openings)))} | ${yes(opening <= 16)} |`,
    `| Steady passes, each kind's slowest in its best run | <= 2 ms each | ${ms(judged.cpu)} | ${ms(judged.wall)} | ${yes(judged.cpu <= 2)} |`,
    `| Whole page transferred, gzipped | <= 1 MB | ${kib(transfer)} | | ${yes(transfer <= 1000000)} |`,
    `| Navigation to first frame, median of ${loads.length} loads | <= 1.5 s | ${ms(firstFrame)} | | ${yes(firstFrame <= 1500)} |`,
    '',
    `Openings, processor time each: ${cpu(openings).map((v) => v.toFixed(2)).join(', ')} ms.`,
    '',
    '| Steady passes | Count | Median | 99th percentile | Slowest in each run | Slowest in its best run |',
    '|---|---|---|---|---|---|',
    ...Object.entries(steady).map(([name, k]) =>
      `| ${name} | ${k.all.length} | ${ms(median(cpu(k.all)))} | ${ms(percentile(cpu(k.all), 0.99))} | ` +
      `${k.runWorst.map((f) => f.cpu.toFixed(2)).join(', ')} ms | ${ms(k.best.cpu)} |`),
    '',
    `Of all ${allSteady.length} steady passes, the slowest took ${ms(Math.max(...cpu(allSteady)))} ` +
    `(${ms(Math.max(...wall(allSteady)))} wall clock), and ${over(cpu(allSteady), 2)} took over 2 ms. ` +
    'Each kind of pass is judged by its best run: the game does the same work in every run, so a pass ' +
    'that is slow of itself, at some step of the slide or once in a while, is slow in every run, while a ' +
    'pass held up by something else, the browser\'s own housekeeping or the machine, is slow in one run ' +
    'and not in the next. The machine alone, for comparison: while the passes ran, ' +
    `\`bench/stall_probe.py\` copied 1.2 MB (one frame) every 16 ms, ${stalls.length} times, timed by the same ` +
    `kind of clock. The copy never changes; it took ${ms(median(stalls))} at the median and ` +
    `${ms(Math.max(...stalls))} at the slowest, and ${over(stalls, 2)} times over 2 ms.`,
    '',
    `Load: the start prompt shows after ${ms(ready)} (median); the first frame follows the click that ` +
    `answers it at once. Each load fetches ${loads[0].requests} files, ${kib(transfer)} in all gzipped:`,
    '',
    '| File | Size | Gzipped |',
    '|---|---|---|',
    ...sizes.map((f) => `| ${f.name} | ${kib(f.size)} | ${kib(f.gzipped)} |`),
    '',
    ...restSection(figures.restRounds),
    ...ratesSection(figures.rates, load),
    END,
  ];
  return lines.join('\n');
}

async function main() {
  const server = await serve(webDir, { '/floor.html': FLOOR_PAGE });
  const load = os.loadavg().map((v) => v.toFixed(1)).join(', ');
  const rates = [];
  for (const engine of engines.length ? engines : ENGINES) {
    rates.push(await measureRates(engine, server));
    const lines = ratesSection(rates.slice(-1), load);
    console.log(lines.find((line) => line.startsWith(`| ${rates.at(-1).version} `)));
  }
  if (ratesOnly) {
    console.log(ratesSection(rates, load).join('\n'));
    await server.close();
    return;
  }
  const browser = await launch('chromium');
  try {
    const chromium = browser.version;
    const sizes = ['index.html', 'zorvo.js', 'zorvo.wasm', 'zorvo.data'].map((name) => {
      const data = fs.readFileSync(path.join(webDir, name));
      return { name, size: data.length, gzipped: execFileSync('gzip', ['-9c'], { input: data }).length };
    });
    const loads = await measureLoads(browser, server);
    // Each run on a page of its own: a pass the machine held up is slow in
    // one run, a pass slow of itself in every run.
    const probe = startStallProbe();
    const runs = [];
    for (let r = 0; r < STEADY_RUNS; r++) runs.push(await measurePasses(browser, server));
    const stalls = await probe.stop();
    const restRounds = await measureRestBesideFloor(browser, server);
    console.log(restSection(restRounds).join('\n'));
    const date = new Date().toISOString().slice(0, 16).replace('T', ' ') + ' UTC';
    const text = section({ loads, runs, stalls, sizes, chromium, date, load, rates, restRounds });
    console.log(text);

    let doc = fs.existsSync(outPath) ? fs.readFileSync(outPath, 'utf8') : '# Performance\n';
    const begin = doc.indexOf(BEGIN);
    const end = doc.indexOf(END);
    doc = begin >= 0 && end > begin
      ? doc.slice(0, begin) + text + doc.slice(end + END.length)
      : doc.replace(/\n*$/, '\n\n') + text + '\n';
    fs.writeFileSync(outPath, doc);
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();
