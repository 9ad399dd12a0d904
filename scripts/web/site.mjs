// Lays out the page: the emscripten output, the manifest, the app icons and the service worker (stamped
// with a hash of everything it caches), each compressible file beside a gzip copy, and sizes.json with
// what a first visit transfers. Fails when that exceeds the size budget.
// usage: node site.mjs <emscripten-output-dir> <baked-assets-dir> <page-sources-dir> <site-dir>
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const BUDGET_BYTES = 6 * 1024 * 1024;
const [outDir, assetDir, pageDir, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node site.mjs <emscripten-output-dir> <baked-assets-dir> <page-sources-dir> <site-dir>');
  process.exit(2);
}

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
const copy = (from, to) => fs.copyFileSync(from, path.join(site, to));
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) copy(path.join(outDir, f), f);
copy(path.join(pageDir, 'manifest.webmanifest'), 'manifest.webmanifest');
for (const size of [192, 512]) {
  const icon = path.join(assetDir, 'app-icon', `icon-${size}.png`);
  if (!fs.existsSync(icon)) throw new Error(`the baker wrote no ${icon}`);
  copy(icon, `icons/icon-${size}.png`);
}

// Everything the worker caches, and a version that changes whenever any of it does.
const cached = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png'];
const hash = createHash('sha256');
for (const f of cached) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const version = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8')
  .replace('__QV_VERSION__', version)
  .replace('__QV_FILES__', JSON.stringify(['./', ...cached]));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// Precompressed copies for the server; the sizes of what a first visit downloads.
const sizes = { version, files: {}, raw: 0, transferred: 0, budget: BUDGET_BYTES };
for (const f of [...cached, 'sw.js']) {
  const body = fs.readFileSync(path.join(site, f));
  const gz = zlib.gzipSync(body, { level: 9 });
  const worth = !f.endsWith('.png') && gz.length < body.length * 0.95;
  if (worth) fs.writeFileSync(path.join(site, f + '.gz'), gz);
  const sent = worth ? gz.length : body.length;
  sizes.files[f] = { raw: body.length, transferred: sent };
  sizes.raw += body.length;
  sizes.transferred += sent;
}
fs.writeFileSync(path.join(site, 'sizes.json'), JSON.stringify(sizes, null, 2) + '\n');
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
console.log(`web: site in ${site}: ${mb(sizes.raw)} raw, ${mb(sizes.transferred)} transferred ` +
  `(budget ${mb(BUDGET_BYTES)}), version ${version}`);
for (const [f, s] of Object.entries(sizes.files)) console.log(`web:   ${f}: ${mb(s.raw)} -> ${mb(s.transferred)}`);
if (sizes.transferred > BUDGET_BYTES) {
  console.error(`web: the page transfers ${mb(sizes.transferred)}, over its ${mb(BUDGET_BYTES)} budget`);
  process.exit(1);
}
