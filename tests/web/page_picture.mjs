// SPDX-License-Identifier: GPL-3.0-or-later
// The README's pictures of the web edition: the page in headless chromium
// with "Greensleeves" loaded from the examples and its first page of notes,
// on a desktop window, or with --phone on a phone's screen (390x844 CSS
// pixels at 3 device pixels each, a touch screen) with its keys.
//   node tests/web/page_picture.mjs [--phone] OUT.png
import { launchBrowser, openEditor, startServer, typeScript, waitForProgram } from './support.mjs';

const phone = process.argv[2] === '--phone';
const out = process.argv[phone ? 3 : 2];
if (!out) {
  console.error('usage: node tests/web/page_picture.mjs [--phone] OUT.png');
  process.exit(2);
}
const server = await startServer();
const chromium = await launchBrowser();
try {
  const viewport = phone ? { width: 390, height: 844, deviceScaleFactor: 3 } : { width: 960, height: 620, deviceScaleFactor: 1 };
  const { page } = await openEditor(chromium.browser, server.url, viewport);
  if (phone) {
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.reload();
    await waitForProgram(page);
  }
  await typeScript(page, ['key:5', 'enter', 'key:1', 'enter', 'key:G', 'enter']);
  await page.screenshot({ path: out });
} finally {
  await chromium.close();
  server.stop();
}
