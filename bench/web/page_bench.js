#!/usr/bin/env node
// Each page's download size, its time to the first frame, and its frame rate on SwiftShader in
// headless Chromium against the desktop program's on llvmpipe, measured side by side: for each
// program and each repeat, the desktop's run (bench/frame_time, one run) and then the page's,
// over the same frames with the same fixed 16 ms clock step; the ratio of each pair, and the
// median of the ratios, are printed.
//
//   node bench/web/page_bench.js [--frames N] [--repeats N] [PROGRAM...]
//
// WEB_SITE names the built pages (default build-web/site), FRAME_TIME the desktop build's
// bench/frame_time (default build/bench/frame_time); without a display, the desktop's runs go
// through xvfb-run. The page's frames are stepped by the harness of tests/web (its clock
// stopped, one animation frame a step); each frame ends with a one-pixel read of the canvas, so
// that its drawing is done before the next begins; the harness's own cost, a few milliseconds a
// frame, is in the page's time. Time to the first frame is taken on the page's own clock (not
// stopped), from the navigation's start to the first swap: cold is the page's first load (each
// program is served from a port of its own), warm the median of the later ones, with the
// browser's compiled WebAssembly kept from the first.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const harness = path.join(__dirname, '../../tests/web/lib');
const { launch } = require(path.join(harness, 'browser'));
const { serve } = require(path.join(harness, 'server'));
const { PageRun } = require(path.join(harness, 'page_run'));
const { root } = require(path.join(harness, 'images'));

const siteFolder = path.resolve(process.env.WEB_SITE || path.join(root, 'build-web/site'));
const frameTime = path.resolve(process.env.FRAME_TIME || path.join(root, 'build/bench/frame_time'));
const warmup = 20;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The desktop's frame rate and start-up, from frame_time's table.
function desktopRun(program, frames) {
  let command = [frameTime, '--frames', String(frames), '--warmup', String(warmup), '--repeats', '1', program];
  if (!process.env.DISPLAY) command = ['xvfb-run', '-a', '-s', '-screen 0 1600x1200x24 -noreset', ...command];
  const output = execFileSync(command[0], command.slice(1), { encoding: 'utf8', cwd: root });
  const row = output.split('\n').find(line => line.startsWith(`| ${program} | `) && line.includes('llvmpipe'));
  if (!row) throw new Error(`no row for ${program} in frame_time's output:\n${output}`);
  const cells = row.split('|').map(cell => cell.trim());
  return { fps: Number(cells[6]), startupMs: Number(cells[8]) };
}

// The files a page fetched while it started, and their size raw and gzipped.
function downloadSize(served) {
  let raw = 0, gzipped = 0;
  for (const { path: file } of served) {
    const body = fs.readFileSync(path.join(siteFolder, file));
    raw += body.length;
    gzipped += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { raw, gzipped, files: served.map(entry => entry.path) };
}

// Milliseconds from the navigation's start to the first swap, on the page's own clock.
async function timeToFirstFrame(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1600, height: 1200 } });
  const page = await context.newPage();
  await page.addInitScript(() => {
    const request = window.requestAnimationFrame;
    window.requestAnimationFrame = function (callback) {
      if (window.__webBenchFirstSwap === undefined) window.__webBenchFirstSwap = performance.now();
      return request.call(window, callback);
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.__webBenchFirstSwap !== undefined, null, { timeout: 120000 });
  const ms = await page.evaluate(() => window.__webBenchFirstSwap);
  await context.close();
  return ms;
}

async function pageFps(browser, url, frames) {
  const page = await PageRun.open(browser, url);
  try {
    let start = 0;
    for (let frame = 1; frame < frames; ++frame) {
      if (frame === warmup) start = process.hrtime.bigint();
      await page.nextFrame(16);
      await page.page.evaluate(() => {
        const gl = window.Module && window.Module.ctx;
        if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      });
    }
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    return (frames - warmup) / seconds;
  } finally {
    await page.close();
  }
}

async function main() {
  const frames = option('--frames', 100);
  const repeats = option('--repeats', 3);
  const named = process.argv.slice(2).filter((argument, i, all) =>
    !argument.startsWith('--') && !['--frames', '--repeats'].includes(all[i - 1]));
  const programs = named.length ? named : ['nuvaro', 'kestalin', 'becquin', 'orsinek', 'parvissa', 'mirrabel'];
  const browser = await launch();
  const rows = [];
  try {
    for (const program of programs) {
      const server = await serve(siteFolder);
      const url = `${server.url}/${program}.html`;
      const firstFrames = [], ratios = [], pageRates = [], desktopRates = [], desktopStarts = [];
      let size = null;
      for (let repeat = 0; repeat < repeats; ++repeat) {
        server.served.length = 0;
        firstFrames.push(await timeToFirstFrame(browser, url));
        if (!size) size = downloadSize(server.served);
        const desktop = desktopRun(program, frames);
        const web = await pageFps(browser, url, frames);
        desktopRates.push(desktop.fps);
        desktopStarts.push(desktop.startupMs);
        pageRates.push(web);
        ratios.push(web / desktop.fps);
      }
      await server.close();
      rows.push({ program, size, coldFirstFrame: firstFrames[0],
                  warmFirstFrame: median(firstFrames.slice(1).length ? firstFrames.slice(1) : firstFrames),
                  desktopStart: median(desktopStarts),
                  pageFps: median(pageRates), desktopFps: median(desktopRates), ratio: median(ratios) });
    }
  } finally {
    await browser.close();
  }
  console.log(`Chromium ${browser.version()} (SwiftShader) against llvmpipe, ${frames} frames a run, ` +
              `the first ${warmup} not counted, 16 ms clock step; medians of ${repeats} side-by-side pairs.\n`);
  console.log('| program | download MB (gzip) | first frame ms, cold / warm | desktop start-up ms | page fps | desktop fps | page / desktop |');
  console.log('|---|---|---|---|---|---|---|');
  for (const r of rows) {
    console.log(`| ${r.program} | ${(r.size.raw / 1e6).toFixed(2)} (${(r.size.gzipped / 1e6).toFixed(2)}) | ` +
                `${r.coldFirstFrame.toFixed(0)} / ${r.warmFirstFrame.toFixed(0)} | ${r.desktopStart.toFixed(0)} | ${r.pageFps.toFixed(1)} | ` +
                `${r.desktopFps.toFixed(1)} | ${r.ratio.toFixed(3)} |`);
  }
}

main().catch(error => {
  console.error(error.stack || String(error));
  process.exit(1);
});
