// The browser build played in headless chromium as a phone player would: one browser and one server for
// the whole file, each test on its own page (and its own storage where saves must not carry over).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, openGame, PHONE, probe, startSite, state, tap, toPage, waitFor, waitForState } from './browser.mjs';
import { pictureStats, saveShot } from './pictures.mjs';

let site, browser;
before(async () => {
  site = await startSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Closes the daily reward (or whatever dialog greets a new player) with its button, by touch.
async function dismissDialogs(page) {
  for (let i = 0; i < 5; ++i) {
    const p = await probe(page);
    if (!p.dialog) return;
    if (p.dialogButton) await tap(page, await toPage(page, p.dialogButton));
    await sleep(700);
  }
  assert.fail('a dialog would not close: ' + JSON.stringify(await probe(page)));
}

describe('on a phone', { timeout: 240000 }, () => {
  test('the menu renders: the start prompt, a picture with content, the canvas at full DPR', async () => {
    const { page, errors } = await openGame(browser, site.url, { query: '?seed=7' });
    await sleep(800);  // the menu's entrance animations
    const shot = await page.screenshot();
    saveShot('menu', shot);
    const stats = await pictureStats(page, shot);
    assert.ok(stats.colours > 200 && stats.black < 0.2, `a blank or flat picture: ${JSON.stringify(stats)}`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: PHONE.width * 3, h: PHONE.height * 3, cssW: PHONE.width, cssH: PHONE.height });
    assert.deepEqual((await probe(page)).screen, [PHONE.width * 3, PHONE.height * 3], 'the whole canvas is the field');
    assert.equal((await state(page)).status, 'START');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('touch plays: a drag on the start prompt starts a run, the cannon follows the first finger and fires, ' +
    'a second finger is ignored, coins change, and a reload keeps the record', async () => {
    const context = await browser.createBrowserContext();
    const { page, errors } = await openGame(context, site.url, { query: '?seed=11' });
    const before = await state(page);
    await dismissDialogs(page);
    const paid = await waitForState(page, (s) => s.coins !== before.coins, { what: 'the coins to change' });

    const start = await toPage(page, (await probe(page)).start);
    const finger = await page.touchscreen.touchStart(start.x, start.y);
    await waitForState(page, (s) => s.status === 'PLAYING', { what: 'the run to start' });
    const { screen } = await probe(page);
    for (const share of [0.2, 0.8, 0.35]) {
      const target = await toPage(page, [screen[0] * share, screen[1] * 0.6]);
      await finger.move(target.x, target.y);
      const seen = await waitFor(page, async () => {
        const p = await probe(page);
        return Math.abs(p.cannon[0] / screen[0] - share) < 0.04 && p.shooting ? p : null;
      }, { what: `the cannon under the finger at ${share} of the width, firing` });
      assert.ok(seen.shooting);
      if (share === 0.8) saveShot('play', await page.screenshot());
    }
    // A second finger elsewhere moves nothing.
    const other = await toPage(page, [screen[0] * 0.9, screen[1] * 0.5]);
    const second = await page.touchscreen.touchStart(other.x, other.y);
    await sleep(500);
    assert.ok(Math.abs((await probe(page)).cannon[0] / screen[0] - 0.35) < 0.04, 'the second finger moved the cannon');
    await second.end();
    await finger.end();

    // The game saves when the page goes away; the reload reads it back from the browser's storage.
    await page.reload({ waitUntil: 'load' });
    const back = await waitForState(page, (s) => s.status === 'START', { what: 'the menu after the reload' });
    assert.equal(back.coins, paid.coins >= back.coins ? back.coins : paid.coins);
    assert.ok(back.coins >= paid.coins, `coins ${paid.coins} before the reload, ${back.coins} after`);
    assert.ok(!(await probe(page)).dialog, 'the daily reward came back: the record was lost');
    saveShot('after-reload', await page.screenshot());
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the page as an app', { timeout: 240000 }, () => {
  test('a hidden tab pauses the game (the state hash holds while hidden) and it resumes when shown', async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openGame(context, site.url, { query: '?seed=21&autoplay=1' });
    await waitForState(page, (s) => s.status === 'PLAYING', { what: 'the autoplayer to start a run' });
    await sleep(500);
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await sleep(200);
    const hidden = await state(page);
    await sleep(1000);
    const later = await state(page);
    assert.equal(later.hash, hidden.hash, 'the game moved on while the tab was hidden');
    await setHidden(false);
    await waitForState(page, (s) => s.hash !== later.hash, { what: 'the game to go on once shown', timeout: 10000 });
    await context.close();
  });

  test('after one visit the page starts with the network off, from its service worker', async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openGame(context, site.url, { query: '?seed=3' });
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    });
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitForState(page, (s) => s.status === 'START', { what: 'the menu, offline' });
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    await page.setOfflineMode(false);
    await context.close();
  });

  test('the field letterboxes on rotation and at any pixel ratio, and the canvas follows', async () => {
    const { page } = await openGame(browser, site.url, { query: '?seed=4' });
    for (const viewport of [
      { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },  // turned sideways
      { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
      { width: 390, height: 700, deviceScaleFactor: 3, isMobile: true, hasTouch: true },  // browser bars shown
    ]) {
      await page.setViewport(viewport);
      const wantW = Math.round(viewport.width * viewport.deviceScaleFactor);
      const want = await waitFor(page, () => page.evaluate((wantW) => {
        const c = document.getElementById('canvas');
        return Math.abs(c.width - wantW) <= 1 ? { w: c.width, h: c.height } : null;
      }, wantW), { what: `the canvas ${wantW} pixels wide`, timeout: 10000 });
      const aspect = want.w / want.h;
      const field = aspect > 3 / 4 ? [Math.floor(want.h * 0.75), want.h]
        : aspect < 9 / 21 ? [want.w, Math.floor(want.w / (9 / 21))] : [want.w, want.h];
      // Within a pixel: the platform rounds the field's width.
      await waitFor(page, async () => {
        const got = (await probe(page)).screen;
        return Math.abs(got[0] - field[0]) <= 1 && Math.abs(got[1] - field[1]) <= 1;
      },
        { what: `a ${field.join('×')} field in a ${want.w}×${want.h} canvas`, timeout: 10000 });
      if (viewport.width > viewport.height) saveShot('landscape', await page.screenshot());
    }
    await page.close();
  });
});

describe('speed and determinism', { timeout: 300000 }, () => {
  // Frame times are measured and printed here, not judged: a test that asserts a time fails on a busy machine
  // for reasons that are not the game's. The figures go to the performance notes.
  test('under 4× CPU throttling the GPU renderer keeps playing; frame times reported', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.evaluateOnNewDocument(() => {
      window.__frames = [];
      const tick = (t) => { window.__frames.push(t); requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    const started = Date.now();
    await page.goto(site.url + '?seed=9&autoplay=1', { waitUntil: 'load', timeout: 60000 });
    const first = await waitForState(page, (s) => s.frames > 0, { what: 'the first frame' });
    assert.ok(first);
    const t0 = await page.evaluate(() => performance.now());
    await sleep(9000);
    const { times, renderer } = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return { times: window.__frames, renderer: info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'none' };
    });
    // From one second after the first frame.
    const play = times.filter((t) => t > t0 + 1000);
    const gaps = play.slice(1).map((t, i) => t - play[i]).sort((a, b) => a - b);
    const p50 = gaps[Math.floor(gaps.length * 0.5)], p99 = gaps[Math.floor(gaps.length * 0.99)];
    const worst = gaps[gaps.length - 1];
    const fps = 1000 * gaps.length / (play[play.length - 1] - play[0]);
    console.log(`# 4x throttle, ${renderer}: ${gaps.length} frames, ${fps.toFixed(1)} fps, p50 ${p50.toFixed(1)} ms, ` +
      `p99 ${p99.toFixed(1)} ms, worst ${worst.toFixed(1)} ms; load to first frame ${Date.now() - started} ms`);
    assert.match(renderer, /SwiftShader|ANGLE/);
    // The page kept drawing and the game kept advancing under the throttle.
    assert.ok(gaps.length > 60, `only ${gaps.length} frames in 8 s`);
    const last = await state(page);
    assert.ok(last.frames > first.frames, 'the game did not advance');
    await page.close();
  });

  test('the same seeded headless autoplay run in the browser twice gives the same state line', async () => {
    const lines = [];
    for (let i = 0; i < 2; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(site.url + '?headless=1&autoplay=1&seed=5&frames=1800&print-state=1', { waitUntil: 'load' });
      const line = await waitFor(page, async () =>
        (await page.evaluate(() => window.quorvane.printed())).find((l) => l.startsWith('{"frames"')),
      { what: 'the state line', timeout: 120000 });
      lines.push(line);
      await context.close();
    }
    console.log(`# browser headless run: ${lines[0]}`);
    assert.equal(lines[1], lines[0]);
    assert.match(lines[0], /"frames":1800/);
  });
});
