// Where the web build's pages and the desktop build's script tool are, and the runs that reach
// the reference frames (tests/driver/DriverScripts.cpp, printed by driver_script references).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { root } = require('./images');

// WEB_SITE: the folder of the built pages (tools/web.sh builds them into build-web/site).
const siteFolder = path.resolve(process.env.WEB_SITE || path.join(root, 'build-web/site'));
// DRIVER_SCRIPT: the desktop build's script tool.
const driverScript = path.resolve(process.env.DRIVER_SCRIPT || path.join(root, 'build/bin/driver_script'));
// WEB_TEST_OUTPUT: where a failed comparison writes its images.
const outputFolder = path.resolve(process.env.WEB_TEST_OUTPUT || path.join(root, 'build-web/test-output'));

function printed(command) {
  if (!fs.existsSync(driverScript))
    throw new Error(`no ${driverScript} (the desktop build's driver_script; DRIVER_SCRIPT names another)`);
  return JSON.parse(execFileSync(driverScript, [command], { encoding: 'utf8' }));
}

function referenceRuns() {
  return printed('references');
}

// One control of each program (tests/driver/PanelScripts.cpp): its run through the panel and
// its run by the keys, and the frame where both show the same picture.
function panelCases() {
  return printed('panel');
}

function programs() {
  return [...new Set(referenceRuns().map(run => run.program))];
}

function pageOf(program) {
  const file = path.join(siteFolder, `${program}.html`);
  if (!fs.existsSync(file)) throw new Error(`no page ${file} (tools/web.sh --build-only makes the site)`);
  return `${program}.html`;
}

module.exports = { siteFolder, driverScript, outputFolder, referenceRuns, panelCases, programs, pageOf };
