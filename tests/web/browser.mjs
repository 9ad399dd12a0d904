// Shared by the browser tests: Debian's chromium, headless, through puppeteer-core, and the page served
// on a free loopback port by the tests themselves.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web/serve.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(HERE, '../..');
export const SITE = process.env.QV_WEB_SITE || path.join(ROOT, 'build/web/site');
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export function chromiumPath() {
  for (const p of [process.env.QV_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && fs.existsSync(p)) return p;
  throw new Error('no chromium found: install Debian\'s chromium package (scripts/web/setup does)');
}

/// A fresh headless browser with its own profile. `gpu` asks for WebGL through SwiftShader.
export async function launch({ gpu = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-chromium-'));
  const args = [
    '--headless=new', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
    // Hidden or not, the page keeps its timers: the tests decide what is hidden.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    ...(gpu ? ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] : ['--disable-gpu']),
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true,
    protocolTimeout: 120000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/// Serves the built site; throws with advice when it was not built.
export async function startSite() {
  if (!fs.existsSync(path.join(SITE, 'index.html')))
    throw new Error(`no browser build in ${SITE}: run ./web --build first`);
  return serve(SITE, 0);
}

/// The page's state line, parsed.
export async function state(page) {
  return JSON.parse(await page.evaluate(() => window.quorvane.state()));
}

/// Where the cannon, the start prompt and the front dialog's button are, in the game's screen pixels.
export async function probe(page) {
  return page.evaluate(() => window.quorvane.probe());
}

/// Polls `get` until it gives something truthy; fails naming `what` after `timeout` ms.
export async function waitFor(page, get, { timeout = 30000, what = 'the page' } = {}) {
  const end = Date.now() + timeout;
  let error;
  while (Date.now() < end) {
    try {
      const v = await get();
      if (v) return v;
    } catch (e) {
      error = e;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}${error ? ` (${error.message})` : ''}`);
}

/// Waits until the state passes `test`; fails with the last state seen.
export async function waitForState(page, test, { timeout = 30000, what = 'the expected state' } = {}) {
  let last;
  try {
    return await waitFor(page, async () => (test((last = await state(page))) ? last : null), { timeout, what });
  } catch (e) {
    throw new Error(`${e.message}; last state ${JSON.stringify(last)}`);
  }
}

/// A point in the game's screen pixels (from the top-left of its field) as page CSS pixels: the canvas
/// fills the page at the device pixel ratio and the field sits letterboxed in it.
export async function toPage(page, [x, y]) {
  return page.evaluate((x, y) => {
    const c = document.getElementById('canvas');
    const ww = c.width, wh = c.height, aspect = ww / wh;
    let v = { x: 0, y: 0 };  // the same letterbox as the platform's
    if (aspect > 3 / 4) v.x = Math.floor((ww - Math.max(1, Math.floor(wh * (3 / 4)))) / 2);
    else if (aspect < 9 / 21) v.y = Math.floor((wh - Math.max(1, Math.floor(ww / (9 / 21)))) / 2);
    const scale = c.clientWidth / ww;
    return { x: (v.x + x) * scale, y: (v.y + y) * scale };
  }, x, y);
}

/// A short touch at a page point.
export async function tap(page, { x, y }) {
  const t = await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, 80));
  await t.end();
}

/// Opens the game (query string as given) in a browser or a browser context and waits for its menu.
export async function openGame(browser, url, { viewport = PHONE, query = '' } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport(viewport);
  await page.goto(url + query, { waitUntil: 'load', timeout: 60000 });
  await waitForState(page, (s) => s.status === 'START', { what: 'the start prompt' });
  return { page, errors };
}
