// A browser without WebGL 2, or without EXT_color_buffer_float, gets the one-line message on
// the page, as the desktop says "OpenGL2 is not supported".
'use strict';
const assert = require('node:assert');
const { test } = require('node:test');
const { browserAndServer } = require('./lib/session');
const site = require('./lib/site');

const session = browserAndServer(site.siteFolder);

const cases = [
  { missing: 'WebGL 2', message: 'WebGL 2 is not supported',
    hide: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    } },
  { missing: 'EXT_color_buffer_float', message: 'EXT_color_buffer_float is not supported',
    hide: () => {
      const getExtension = WebGL2RenderingContext.prototype.getExtension;
      WebGL2RenderingContext.prototype.getExtension = function (name) {
        return name === 'EXT_color_buffer_float' ? null : getExtension.call(this, name);
      };
      const supported = WebGL2RenderingContext.prototype.getSupportedExtensions;
      WebGL2RenderingContext.prototype.getSupportedExtensions = function () {
        return supported.call(this).filter(name => name !== 'EXT_color_buffer_float');
      };
    } },
];

for (const { missing, message, hide } of cases) {
  test(`without ${missing} the page says so in one line`, async () => {
    const context = await session.browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(hide);
    await page.goto(session.url(site.pageOf('orsinek')));
    const status = page.locator('#status.failed');
    await status.waitFor({ timeout: 60000 });
    assert.strictEqual((await status.textContent()).trim(), message);
    await context.close();
  });
}
