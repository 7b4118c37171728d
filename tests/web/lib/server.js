// Serves a folder on 127.0.0.1, on a port of its own that the system picks.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.png': 'image/png', '.jpg': 'image/jpeg', '.css': 'text/css',
  '.data': 'application/octet-stream',
};

// Resolves to { url, close(), bytesServed(prefix) }: what a page downloaded, by the paths it asked for.
function serve(folder) {
  const served = [];
  const server = http.createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    // The browser's own ask, which no page makes.
    if (pathname === '/favicon.ico') {
      response.writeHead(204).end();
      return;
    }
    let file = path.join(folder, pathname);
    if (!file.startsWith(path.resolve(folder))) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      served.push({ path: pathname, bytes: body.length });
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}`,
        served,
        close: () => new Promise(done => { server.closeAllConnections?.(); server.close(done); }),
      });
    });
  });
}

module.exports = { serve };
