#!/usr/bin/env node
// Measures how far the pages' frames on SwiftShader are from the desktop's references on
// llvmpipe, and writes each program's web tolerance beside its references:
//   node tests/web/measure_spread.js [--write] [PROGRAM...]
// For each reference it prints how many pixels are off by more than 0, 1, 2, 4, 8, 16, 32 and
// 64 levels and the largest difference. With --write it sets each program's tolerance: the
// channel tolerance is the level that the rounding of SwiftShader against llvmpipe stays within
// on nearly every pixel (the least of 1, 2, 4, 8, 16, 32 and 64 levels beyond which no more than 2% of
// any of the program's references differ), and the fraction allowed beyond it is each
// reference's measured one, with a quarter more. The references listed in the file's
// knownDifferences (a difference with a reason other than the renderer, reported to the web
// build's owners) keep their entry and get no tolerance.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch } = require('./lib/browser');
const { serve } = require('./lib/server');
const { PageRun } = require('./lib/page_run');
const { readPng, writePng, spread, referencesFolder } = require('./lib/images');
const site = require('./lib/site');

const toleranceLevels = [1, 2, 4, 8, 16, 32, 64];
const largestFractionBeyond = 0.02;
const levels = [0, 1, 2, 4, 8, 16, 32, 64];

let browserVersion = '';

async function main() {
  const write = process.argv.includes('--write');
  const only = process.argv.slice(2).filter(argument => !argument.startsWith('--'));
  const browser = await launch();
  const server = await serve(site.siteFolder);
  const byProgram = {};
  browserVersion = browser.version();
  try {
    for (const run of site.referenceRuns()) {
      if (only.length && !only.includes(run.program)) continue;
      const page = await PageRun.open(browser, `${server.url}/${site.pageOf(run.program)}`);
      const captures = await page.play(run.script, run.captures.map(capture => capture.frame));
      await page.close();
      for (const capture of run.captures) {
        const expected = readPng(path.join(referencesFolder, `${capture.reference}.png`));
        const actual = captures[capture.frame];
        writePng(path.join(site.outputFolder, 'spread', `${capture.reference}.png`), actual);
        const measured = spread(actual, expected);
        if (!measured) {
          console.log(`${capture.reference}: size ${actual.width}x${actual.height}`);
          continue;
        }
        console.log(`${capture.reference.padEnd(50)} ${levels.map(l => String(measured.above[l]).padStart(7)).join(' ')}` +
                    `  largest ${measured.largest}`);
        (byProgram[run.program] ||= {})[capture.reference.split('/')[1]] = measured;
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  if (!write) return;
  for (const [program, references] of Object.entries(byProgram)) {
    const file = path.join(referencesFolder, program, 'web-tolerances.json');
    const knownDifferences = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')).knownDifferences || {} : {};
    const renderer = Object.entries(references).filter(([reference]) => !(reference in knownDifferences));
    const beyond = (measured, level) => measured.above[level] / measured.pixels;
    const channelTolerance = toleranceLevels.find(level =>
      renderer.every(([, measured]) => beyond(measured, level) <= largestFractionBeyond)) || 255;
    const tolerances = {};
    for (const [reference, measured] of renderer) {
      tolerances[reference] = {
        channelTolerance,
        differingFraction: Number((beyond(measured, channelTolerance) * 1.25 + 1e-5).toPrecision(2)),
        measured: { pixels: measured.pixels, beyondTolerance: measured.above[channelTolerance], largest: measured.largest },
      };
    }
    fs.writeFileSync(file, JSON.stringify({
      how: 'node tests/web/measure_spread.js --write: the page in headless Chromium (SwiftShader) ' +
        'against the reference made on llvmpipe, by the runs of driver_script references. A pixel ' +
        'differs when a channel is off by more than channelTolerance, the least of 1, 2, 4, 8, 16, 32 and 64 ' +
        'levels beyond which no more than 2% of any of the program\'s references differ; a quarter ' +
        'more than the measured fraction of such pixels may differ',
      measuredOn: `${new Date().toISOString().slice(0, 10)}, Chromium ${browserVersion}`,
      references: tolerances,
      knownDifferences,
    }, null, 2) + '\n');
    console.log(`written ${file}`);
  }
}

main().catch(error => {
  console.error(error.stack || String(error));
  process.exit(1);
});
