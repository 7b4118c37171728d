// A test file's browser and the server of its pages, started before its tests and ended after.
'use strict';
const { before, after } = require('node:test');
const { launch } = require('./browser');
const { serve } = require('./server');

// Returns { browser, server, url(page) }, filled in before the first test.
function browserAndServer(folder) {
  const session = { url: page => `${session.server.url}/${page}` };
  before(async () => {
    session.browser = await launch();
    session.server = await serve(folder);
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

module.exports = { browserAndServer };
