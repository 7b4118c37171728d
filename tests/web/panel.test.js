// The settings panel worked through the browser's real mouse input: one control of each
// program (tests/driver/PanelScripts.cpp) reaches the same frame, bit for bit, as its keys
// do, and a frame other than that of the panel opened and closed with nothing done.
'use strict';
const assert = require('node:assert');
const { test } = require('node:test');
const { browserAndServer } = require('./lib/session');
const { PageRun } = require('./lib/page_run');
const { compareImages } = require('./lib/images');
const site = require('./lib/site');

const session = browserAndServer(site.siteFolder);

async function frameOf(program, script, frame) {
  const page = await PageRun.open(session.browser, session.url(site.pageOf(program)));
  try {
    const captures = await page.play(script, [frame]);
    assert.deepStrictEqual(page.problems, [], 'the console had WebGL errors or warnings');
    return captures[frame];
  } finally {
    await page.close();
  }
}

const exact = { channelTolerance: 0, differingFraction: 0 };

for (const panelCase of site.panelCases()) {
  test(`${panelCase.program}: ${panelCase.control}`, async () => {
    const openAndClosed = panelCase.throughPanel.filter(line => / key f2$/.test(line));
    const [byPanel, byKeys, untouched] = await Promise.all([
      frameOf(panelCase.program, panelCase.throughPanel, panelCase.frame),
      frameOf(panelCase.program, panelCase.byKeys, panelCase.frame),
      frameOf(panelCase.program, openAndClosed, panelCase.frame),
    ]);
    const same = compareImages(byPanel, byKeys, exact);
    assert.ok(same.matches, `through the panel against by the keys: ${same.message}`);
    assert.ok(!compareImages(byPanel, untouched, exact).matches, 'the control changed nothing');
  });
}
