// Each page against the desktop's reference frames: the same scripts as the desktop's
// end-to-end tests (the runs of tests/driver/DriverScripts.cpp), the same frames captured from
// the canvas as shown, each within the tolerance measured for SwiftShader against llvmpipe
// (tests/references/PROGRAM/web-tolerances.json); no WebGL error or warning on the way. A
// reference whose difference has another reason, reported to the web build's owners, is listed
// there among the known differences: its comparison is a test to do, not a tolerance.
'use strict';
const assert = require('node:assert');
const { test } = require('node:test');
const { browserAndServer } = require('./lib/session');
const { PageRun } = require('./lib/page_run');
const { compareWithReference, webTolerances } = require('./lib/images');
const site = require('./lib/site');

const session = browserAndServer(site.siteFolder);

// Plays a run on its program's page; returns its captures by reference name, and what the
// console said.
async function playRun(run) {
  const page = await PageRun.open(session.browser, session.url(site.pageOf(run.program)));
  try {
    const captures = await page.play(run.script, run.captures.map(capture => capture.frame));
    return { captures, problems: page.problems };
  } finally {
    await page.close();
  }
}

for (const run of site.referenceRuns()) {
  test(`${run.program}: ${run.name}`, async t => {
    const { captures, problems } = await playRun(run);
    const { knownDifferences } = webTolerances(run.program);
    for (const capture of run.captures) {
      const reference = capture.reference.split('/')[1];
      const todo = knownDifferences[reference];
      await t.test(`${capture.reference} (frame ${capture.frame})`, { todo }, () => {
        const comparison = compareWithReference(captures[capture.frame], capture.reference, site.outputFolder);
        assert.ok(comparison.matches, comparison.message);
      });
    }
    assert.deepStrictEqual(problems, [], 'the console had WebGL errors or warnings');
  });
}

module.exports = { playRun };
