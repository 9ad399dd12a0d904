// The browser build played in headless chromium as a phone player would: one browser and one server for
// the whole file, each test on its own page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, openGame, PHONE, startSite, state, waitForState } from './browser.mjs';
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

describe('the page', { timeout: 180000 }, () => {
  test('the menu renders on a phone: the start prompt, a picture with content, the canvas at full DPR', async () => {
    const { page, errors } = await openGame(browser, site.url, { query: '?seed=7' });
    await new Promise((r) => setTimeout(r, 800));  // the menu's entrance animations
    const shot = await page.screenshot();
    saveShot('menu', shot);
    const stats = await pictureStats(page, shot);
    assert.ok(stats.colours > 200, `a blank or flat picture: ${JSON.stringify(stats)}`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: PHONE.width * 3, h: PHONE.height * 3, cssW: PHONE.width, cssH: PHONE.height });
    assert.equal((await state(page)).status, 'START');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
