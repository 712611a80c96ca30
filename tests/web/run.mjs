// SPDX-License-Identifier: GPL-3.0-or-later
// Runs each browser test file in turn (one chromium at a time, whatever the
// node version) and ends with the totals.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const files = fs.readdirSync(here).filter((name) => name.endsWith('.test.mjs')).sort();
let passed = 0;
let failed = 0;
let broken = 0;
for (const file of files) {
  const run = spawnSync(process.execPath, ['--test', path.join(here, file)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  process.stdout.write(run.stdout);
  const count = (label) => Number((new RegExp(`^# ${label} (\\d+)$`, 'm').exec(run.stdout) || [0, 0])[1]);
  passed += count('pass');
  failed += count('fail') + count('cancelled');
  if (run.status !== 0 && count('fail') + count('cancelled') === 0) broken++;
}
console.log(`web tests: ${passed} passed, ${failed + broken} failed`);
process.exit(failed + broken === 0 && passed > 0 ? 0 : 1);
