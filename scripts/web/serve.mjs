// A small static server for the page: loopback only, precompressed files when the browser takes gzip,
// nothing outside the site folder. `node serve.mjs <site-dir> [port]`; also imported by the browser tests.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.json': 'application/json',
};

/// Starts serving `root` on 127.0.0.1:`port` (0 picks a free port). Resolves to { server, port, url }.
export function serve(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    const type = TYPES[path.extname(file)];
    if (!file.startsWith(base + path.sep) || !type || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz');
    const body = gzip ? file + '.gz' : file;
    res.writeHead(200, {
      'Content-Type': type,
      'Content-Length': fs.statSync(body).size,
      // Always revalidate: a new build must reach the service worker, which keeps the offline copy.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
      Vary: 'Accept-Encoding',
    });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const actual = server.address().port;
      resolve({ server, port: actual, url: `http://127.0.0.1:${actual}/` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, portText = '8080'] = process.argv.slice(2);
  const port = Number(portText);
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs <site-dir> [port]');
    process.exit(2);
  }
  serve(root, port).then(({ url }) => console.log(`web: serving ${root} on ${url} (Ctrl+C stops)`),
    (e) => { console.error(`web: cannot serve on 127.0.0.1:${port}: ${e.message}`); process.exit(1); });
}
