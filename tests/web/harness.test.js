// The harness itself, on a page of its own: frames come at the script's clock, keys in the
// frame the script names, captures show that frame, and the comparison and the console check
// catch what they are for.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const { test } = require('node:test');
const { browserAndServer } = require('./lib/session');
const { PageRun } = require('./lib/page_run');
const { compareImages } = require('./lib/images');

const session = browserAndServer(path.join(__dirname, 'fixtures'));

// The fixture's bands: [elapsed ms, keypad 9 presses, left shift held, frame number].
function bands(image) {
  const value = band => image.pixels[4 * (8 * image.width + 12 * band + 6)];
  return { elapsed: value(0) + 256 * value(1), presses: value(2), shift: value(3) === 255, frame: value(4) };
}

async function play(script, frames, query = '') {
  const run = await PageRun.open(session.browser, session.url(`clock_page.html${query}`));
  try {
    const captures = await run.play(script, frames);
    return { run, captures };
  } finally {
    await run.close();
  }
}

test('frames advance by the script step, fractions and changes of step included', async () => {
  const { captures } = await play(['step 1000/60', 'at 3 step 100'], [0, 1, 2, 3, 4, 6]);
  const seen = Object.fromEntries(Object.entries(captures).map(([frame, image]) => [frame, bands(image)]));
  assert.deepStrictEqual(Object.values(seen).map(b => b.frame), [0, 1, 2, 3, 4, 6]);
  // 16, 17, 17 ms; then 100 ms from frame 3's swap on.
  assert.deepStrictEqual(Object.values(seen).map(b => b.elapsed), [0, 16, 33, 50, 150, 350]);
});

test('keys reach the frame the script names, held keys stay held until released', async () => {
  const { captures } = await play(
    ['step 10', 'at 2 key kp9', 'at 2 key kp9', 'at 4 hold left shift', 'at 5 key kp9', 'at 6 release left shift',
      'at 7 key 9'],
    [1, 2, 3, 4, 5, 6, 7]);
  const seen = [1, 2, 3, 4, 5, 6, 7].map(frame => bands(captures[frame]));
  assert.deepStrictEqual(seen.map(b => b.presses), [0, 2, 2, 2, 3, 3, 3], 'the digit row is not the keypad');
  assert.deepStrictEqual(seen.map(b => b.shift), [false, false, false, true, true, false, false]);
});

test('frame 0 keys arrive in frame 1, the first frame lasting no time', async () => {
  const { captures } = await play(['step 10', 'at 0 key kp9'], [0, 1]);
  assert.deepStrictEqual([bands(captures[0]).presses, bands(captures[1]).presses], [0, 1]);
  assert.strictEqual(bands(captures[1]).elapsed, 10);
});

test('a WebGL error shows among the problems', async () => {
  const clean = await play(['step 10'], [5]);
  assert.deepStrictEqual(clean.run.problems, []);
  const broken = await play(['step 10'], [5], '?glerror');
  assert.match(broken.run.problems.join('\n'), /INVALID_ENUM/);
});

test('the comparison counts pixels beyond the channel tolerance', () => {
  const image = (values) => ({ width: values.length, height: 1, pixels: Buffer.from(values.flatMap(v => [v, v, v, 255])) });
  const expected = image([10, 10, 10, 10]);
  const actual = image([10, 12, 13, 40]);
  assert.strictEqual(compareImages(actual, expected, { channelTolerance: 2, differingFraction: 0 }).differingPixels, 2);
  assert.strictEqual(compareImages(actual, expected, { channelTolerance: 2, differingFraction: 0.5 }).matches, true);
  assert.strictEqual(compareImages(actual, expected, { channelTolerance: 2, differingFraction: 0.25 }).matches, false);
  assert.strictEqual(compareImages(image([1, 2]), expected, { channelTolerance: 255, differingFraction: 1 }).matches, false);
});
