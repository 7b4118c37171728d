// One page driven as the desktop test driver drives a program: a fixed clock that moves only at
// each frame's end by the script's step (Playwright's clock, stopped: time stands still within a
// frame; the page's loop yields on requestAnimationFrame, and each step runs exactly one
// animation frame), the script's keys and mouse through the browser's own input, and the canvas
// captured after the frame is presented: a screenshot of what the user sees.
'use strict';
const { Keyboard } = require('./keys');
const { parseScript } = require('./script');
const { decodePng } = require('./images');

// The page's animation frames are the harness's: a frame is swapped when the page asks for the
// next one (the count of those asks is the count of frames done), and the next runs when the
// harness has moved the clock. Playwright's own fake animation frames come only at 16 ms
// boundaries, which would run no frame for a 10 ms step and two for a 40 ms one.
const ownAnimationFrames = `(() => {
  const waiting = new Map();
  let next = 1;
  window.__webTestSwaps = 0;
  window.requestAnimationFrame = function (callback) {
    if (window.__webTestSwaps === 0) window.__webTestFirstSwapTime = Date.now();
    window.__webTestSwaps += 1;
    waiting.set(next, callback);
    return next++;
  };
  window.cancelAnimationFrame = function (id) { waiting.delete(id); };
  window.__webTestRunFrame = function () {
    const callbacks = [...waiting.values()];
    waiting.clear();
    const now = performance.now();
    for (const callback of callbacks) callback(now);
    return callbacks.length;
  };
})();`;

const sleep = ms => new Promise(done => setTimeout(done, ms));

class PageRun {
  constructor(page, session) {
    this.page = page;
    this.session = session;
    this.keyboard = new Keyboard(session);
    this.problems = [];  // WebGL errors and warnings, uncaught exceptions, failed requests
    this.frame = 0;      // the frame the page shows
    this.clockAhead = 0; // ms the clock moved past the first frame's moment while the page started
  }

  // Opens the page with its clock stopped and waits until its first frame is swapped.
  static async open(browser, url, { width = 1600, height = 1200, startTimeout = 120000 } = {}) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const session = await context.newCDPSession(page);
    const run = new PageRun(page, session);
    page.on('console', message => {
      if (message.type() === 'error' || message.type() === 'warning')
        run.problems.push(`console ${message.type()}: ${message.text()}`);
    });
    page.on('pageerror', error => run.problems.push(`uncaught: ${error.message}`));
    page.on('requestfailed', request => run.problems.push(`request failed: ${request.url()}`));
    page.on('response', response => {
      if (response.status() >= 400) run.problems.push(`HTTP ${response.status()}: ${response.url()}`);
    });
    await page.clock.install({ time: new Date('2026-01-01T00:00:00Z') });
    await page.clock.pauseAt(new Date('2026-01-01T00:00:01Z'));
    await page.addInitScript(ownAnimationFrames);
    await page.goto(url);
    await run.waitForSwaps(1, startTimeout, true);
    // A nudge may have come right after the first swap: the next frame's step is that much
    // shorter, so that every frame shows its moment from the first.
    run.clockAhead = await page.evaluate(() => Date.now() - window.__webTestFirstSwapTime);
    return run;
  }

  async swaps() {
    return this.page.evaluate(() => window.__webTestSwaps);
  }

  // Until the page has swapped count frames. While it starts, the clock moves by a millisecond
  // at a time: Emscripten runs main from a timer; the program reads the clock only from main on,
  // and main runs to its first swap in one go.
  async waitForSwaps(count, timeout = 60000, starting = false) {
    const until = Date.now() + timeout;
    for (;;) {
      const swaps = await this.swaps();
      if (swaps >= count) return swaps;
      if (starting) await this.page.clock.runFor(1);
      if (this.problems.some(problem => problem.startsWith('uncaught')))
        throw new Error(`the page failed before frame ${count - 1}: ${this.problems.join('; ')}`);
      if (Date.now() > until)
        throw new Error(`frame ${count - 1} not swapped within ${timeout} ms (${swaps} swaps); ${this.problems.join('; ')}`);
      await sleep(swaps >= count - 1 ? 2 : 20);
    }
  }

  // The canvas as the screen shows it.
  async canvasBox() {
    const box = await this.page.locator('canvas').first().boundingBox();
    if (!box) throw new Error('the page shows no canvas');
    return box;
  }

  async capture() {
    const box = await this.canvasBox();
    const png = await this.page.screenshot({
      clip: { x: Math.round(box.x), y: Math.round(box.y), width: Math.round(box.width), height: Math.round(box.height) },
      animations: 'allow', caret: 'initial',
    });
    return decodePng(png);
  }

  async act(action) {
    switch (action.kind) {
    case 'key': await this.keyboard.press(action.key, action.shifted); break;
    case 'keyup': await this.keyboard.up(action.key); break;
    case 'hold': await this.keyboard.down(action.key); break;
    case 'release': await this.keyboard.up(action.key); break;
    case 'motion': case 'button': case 'buttonup': {
      const box = await this.canvasBox();
      if (action.kind === 'motion') await this.takePointerForMouseLook(box);
      await this.page.mouse.move(box.x + action.x, box.y + action.y);
      const button = { 1: 'left', 2: 'middle', 3: 'right' }[action.button];
      if (action.kind === 'button') await this.page.mouse.down({ button });
      if (action.kind === 'buttonup') await this.page.mouse.up({ button });
      break;
    }
    default: break;
    }
  }

  // A page with mouse look turns the view only under pointer lock, which a click into the
  // picture takes, as a user takes it: the click comes at the picture's middle, where the
  // desktop's program keeps the pointer, so that the motions after it move as far as there.
  async takePointerForMouseLook(box) {
    const wanted = await this.page.evaluate(() =>
      Boolean(window.Module && window.Module.pointerLockWanted) && document.pointerLockElement === null);
    if (!wanted) return;
    await this.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await this.page.mouse.down();
    await this.page.mouse.up();
    const until = Date.now() + 5000;
    while (!(await this.page.evaluate(() => document.pointerLockElement !== null))) {
      if (Date.now() > until) throw new Error('the click into the picture took no pointer lock');
      await sleep(10);
    }
  }

  // Advances the clock by ms and waits for the one frame that runs.
  async nextFrame(ms) {
    const ahead = Math.min(ms, this.clockAhead);
    this.clockAhead -= ahead;
    if (ms > ahead) await this.page.clock.fastForward(ms - ahead);
    await this.page.evaluate(() => window.__webTestRunFrame());
    await this.waitForSwaps(this.frame + 2);
    this.frame += 1;
  }

  // Plays the script's frames and returns the captures it asks for ("at F capture NAME"), and
  // those in `frames`, as { frame: image }. The first frame is drawn while the page starts, so
  // the script's frame-0 actions reach the page in frame 1's event drain: the same picture where
  // the first frame lasts no time, as the desktop driver's does (its clock stands still until
  // the first swap).
  async play(lines, frames = []) {
    const script = parseScript(lines);
    const wanted = new Set(frames);
    for (const [frame, actions] of script.actions)
      if (actions.some(action => action.kind === 'capture')) wanted.add(frame);
    const last = Math.max(script.lastFrame, ...wanted);
    const captures = {};
    let { numerator, divisor } = script.step;
    let remainder = 0;
    const pending = [...(script.actions.get(0) || [])];
    for (let frame = 0; frame <= last; ++frame) {
      if (frame > 0) {
        for (const action of [...pending, ...(script.actions.get(frame) || [])]) await this.act(action);
        pending.length = 0;
        remainder += numerator;
        const ms = Math.floor(remainder / divisor);
        remainder %= divisor;
        await this.nextFrame(ms);
      }
      if (wanted.has(frame)) captures[frame] = await this.capture();
      // A step changed in a frame applies from that frame's swap on.
      for (const action of script.actions.get(frame) || []) {
        if (action.kind === 'step') ({ numerator, divisor } = action.step);
      }
      if ((script.actions.get(frame) || []).some(action => action.kind === 'quit')) break;
    }
    return captures;
  }

  async close() {
    await this.page.context().close();
  }
}

module.exports = { PageRun };
