// What a page does with the browser beyond its picture: F1 full screen and Escape out of it,
// mirrabel's pointer lock taken by a click into the picture and given back by Escape, and q
// ending the program with its line on the page.
'use strict';
const assert = require('node:assert');
const { test } = require('node:test');
const { browserAndServer } = require('./lib/session');
const { PageRun } = require('./lib/page_run');
const site = require('./lib/site');

const session = browserAndServer(site.siteFolder);

async function withPage(program, work) {
  const run = await PageRun.open(session.browser, session.url(site.pageOf(program)));
  try {
    await work(run);
    assert.deepStrictEqual(run.problems, [], 'the console had WebGL errors or warnings');
  } finally {
    await run.close();
  }
}

const fullScreenElement = run => run.page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
const pointerLockElement = run => run.page.evaluate(() => document.pointerLockElement && document.pointerLockElement.id);

test('F1 puts the canvas in full screen and Escape takes it out', async () => {
  await withPage('nuvaro', async run => {
    await run.play(['step 16', 'at 2 key f1'], [3]);
    assert.strictEqual(await fullScreenElement(run), 'canvas');
    await run.play(['step 16', 'at 1 key escape'], [2]);
    assert.strictEqual(await fullScreenElement(run), null);
  });
});

test("a click into mirrabel's picture takes the pointer and Escape gives it back", async () => {
  await withPage('mirrabel', async run => {
    assert.strictEqual(await pointerLockElement(run), null);
    const box = await run.canvasBox();
    await run.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await run.play(['step 16'], [2]);
    assert.strictEqual(await pointerLockElement(run), 'canvas');
    await run.play(['step 16', 'at 1 key escape'], [2]);
    assert.strictEqual(await pointerLockElement(run), null);
  });
});

test('q ends the program and the page says so', async () => {
  await withPage('orsinek', async run => {
    await run.play(['step 16', 'at 1 key q'], [1]);
    // The loop ends after the frame's swap, in the next animation frame, which swaps no more.
    await run.page.clock.fastForward(16);
    await run.page.evaluate(() => window.__webTestRunFrame());
    await run.page.locator('#status', { hasText: 'has ended' }).waitFor({ timeout: 30000 });
    assert.strictEqual((await run.page.locator('#status').textContent()).trim(),
                       'Orsinek has ended (Q). Reload the page to start it again.');
  });
});
