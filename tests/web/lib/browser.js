// Debian's Chromium, headless, drawing WebGL 2 with SwiftShader; no browser is ever downloaded.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

// CHROMIUM names another binary; else the first chromium on PATH, else Debian's.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (folder && fs.existsSync(candidate)) return candidate;
    }
  }
  return '/usr/bin/chromium';
}

const chromiumArguments = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  // Pixels as drawn: no colour management between the canvas and the screenshot.
  '--force-color-profile=srgb',
];

async function launch() {
  const executablePath = chromiumPath();
  if (!fs.existsSync(executablePath))
    throw new Error(`no Chromium at ${executablePath} (tools/web.sh installs Debian's; CHROMIUM names another)`);
  return chromium.launch({ executablePath, headless: true, args: chromiumArguments });
}

module.exports = { launch, chromiumPath, chromiumArguments };
