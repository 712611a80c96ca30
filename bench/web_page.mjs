// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the web edition, each a ratio against an anchor measured in the
// same run:
// - bytes the page transfers (html, css, js and wasm, gzip), against the
//   goal of 1 MiB;
// - navigation to the first frame on the canvas under headless chromium,
//   against navigation to the load event of an empty page from the same
//   server;
// - main-thread busy time of a tab idle in the command menu, against an
//   empty page's over the same time;
// - a key to the canvas drawn with its answer, against one display frame;
// - how far ahead of the audio clock "Suona" schedules its tones, against
//   the lead it allows.
//   node bench/web_page.mjs        (after scripts/setup.sh web or test)
// Exits non-zero, printing no figure, when the page does not start.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  checkBuilt, launchBrowser, openEditor, siteDir, startServer, typeScript, waitForProgram,
} from '../tests/web/support.mjs';

const MIB = 1024 * 1024;
const IDLE_SECONDS = 10;
const KEYS = 40;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function gzipBytes(names) {
  return names.reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length, 0);
}

async function busySeconds(page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const task = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await task();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return (await task()) - before;
}

async function main() {
  checkBuilt();
  const loaded = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  const pageFiles = ['index.html', ...[...loaded.matchAll(/(?:src|href)="([^":]+)"/g)].map((m) => m[1]), 'cantova.wasm'];
  const converterFiles = ['ctv2mid.js', 'ctv2mid.wasm'];
  const pageBytes = gzipBytes(pageFiles);
  const allBytes = pageBytes + gzipBytes(converterFiles);

  fs.writeFileSync(path.join(siteDir, 'bench-empty.html'), '<!DOCTYPE html><title>empty</title>');
  const server = await startServer();
  const chromium = await launchBrowser();
  try {
    // Navigation: the empty page, then the editor, each in a fresh context.
    const emptyContext = await chromium.browser.createBrowserContext();
    const empty = await emptyContext.newPage();
    await empty.goto(`${server.url}bench-empty.html`, { waitUntil: 'load' });
    const emptyLoadMs = await empty.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    const emptyBusy = await busySeconds(empty, IDLE_SECONDS);

    const { page } = await openEditor(chromium.browser, server.url);
    const firstFrameMs = await page.evaluate(() => cantovaPage.firstFrameAt);
    if (!(firstFrameMs > 0)) throw new Error('the editor showed no frame');
    const idleBusy = await busySeconds(page, IDLE_SECONDS);

    // Keys: Down moves the menu's highlight; each answer is one frame.
    const latencies = [];
    for (let i = 0; i < KEYS; i++) {
      await page.keyboard.press('ArrowDown');
      await waitForProgram(page);
      latencies.push(await page.evaluate(() => cantovaPage.lastFrameAt - cantovaPage.lastKeyAt));
    }
    const frameMs = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const step = (t) => {
        times.push(t);
        if (times.length < 61) requestAnimationFrame(step);
        else resolve((times[60] - times[0]) / 60);
      };
      requestAnimationFrame(step);
    }));

    // A melody of sixteen eighth notes, played.
    await page.keyboard.press('Escape');
    await waitForProgram(page);
    await typeScript(page, ['enter', 'right', 'enter', ...Array(15).fill(['enter', 'up', 'enter']).flat(), 'home', 'esc',
      'key:3', 'enter']);
    const audio = await page.evaluate(() => ({ log: cantovaPage.audioLog, lead: cantovaPage.toneLeadSeconds() }));
    if (audio.log.length === 0) throw new Error('no tone reached the audio clock');
    const leastAhead = Math.min(...audio.log.map((t) => t.ahead));

    const fmt = (x, digits = 3) => x.toFixed(digits);
    console.log(`page transfer (gzip): ${pageBytes} bytes, ${fmt(pageBytes / MIB)} of the 1 MiB goal; ` +
      `with the converter ${allBytes} bytes, ${fmt(allBytes / MIB)}`);
    console.log(`navigation to the first frame: ${fmt(firstFrameMs, 1)} ms, ${fmt(firstFrameMs / emptyLoadMs, 1)}x ` +
      `the load of an empty page (${fmt(emptyLoadMs, 1)} ms)`);
    console.log(`idle in the command menu: main thread busy ${fmt(1000 * idleBusy / IDLE_SECONDS, 2)} ms/s, ` +
      `${fmt(idleBusy / Math.max(emptyBusy, 1e-6), 2)}x an empty page's (${fmt(1000 * emptyBusy / IDLE_SECONDS, 2)} ms/s)`);
    console.log(`key to canvas: median ${fmt(median(latencies), 2)} ms, worst ${fmt(Math.max(...latencies), 2)} ms; ` +
      `${fmt(median(latencies) / frameMs, 3)} of a display frame (${fmt(frameMs, 2)} ms)`);
    console.log(`tones scheduled ahead of the audio clock: at least ${fmt(1000 * leastAhead, 1)} ms over ` +
      `${audio.log.length} tones, ${fmt(leastAhead / audio.lead, 2)} of the ${fmt(1000 * audio.lead, 0)} ms lead`);
  } finally {
    await chromium.close();
    server.stop();
    fs.rmSync(path.join(siteDir, 'bench-empty.html'), { force: true });
  }
}

main().catch((error) => {
  console.error(`web_page: ${error.message}`);
  process.exit(1);
});
