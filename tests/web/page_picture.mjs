// SPDX-License-Identifier: GPL-3.0-or-later
// The README's picture of the web edition: the page in headless chromium
// with "Greensleeves" loaded from the examples and its first page of notes.
//   node tests/web/page_picture.mjs OUT.png
import { launchBrowser, openEditor, startServer, typeScript } from './support.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node tests/web/page_picture.mjs OUT.png');
  process.exit(2);
}
const server = await startServer();
const chromium = await launchBrowser();
try {
  const { page } = await openEditor(chromium.browser, server.url, { width: 960, height: 620, deviceScaleFactor: 1 });
  await typeScript(page, ['key:5', 'enter', 'key:1', 'enter', 'key:G', 'enter']);
  await page.screenshot({ path: out });
} finally {
  await chromium.close();
  server.stop();
}
