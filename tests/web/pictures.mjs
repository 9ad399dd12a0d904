// Looks at screenshots the way the tests need: how many colours, and where the picture differs.
import fs from 'node:fs';
import path from 'node:path';

/// Saves a screenshot under $QV_WEB_SHOTS (when set) as NAME.png: how docs/ gets its browser pictures.
export function saveShot(name, png) {
  const dir = process.env.QV_WEB_SHOTS;
  if (!dir) return;
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, `${name}.png`), png);
}

/// Decodes a PNG in the page and counts its distinct colours (quantised to 5 bits a channel), and the
/// share of pixels that are pure black.
export async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    let black = 0;
    for (let i = 0; i < d.length; i += 4) {
      seen.add(((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3));
      if (d[i] + d[i + 1] + d[i + 2] === 0) ++black;
    }
    return { width: img.width, height: img.height, colours: seen.size, black: black / (d.length / 4) };
  }, Buffer.from(png).toString('base64'));
}
