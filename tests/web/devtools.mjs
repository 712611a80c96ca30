// SPDX-License-Identifier: GPL-3.0-or-later
// A small DevTools-protocol client for the browser tests: chromium started
// with --remote-debugging-pipe reads commands on its fd 3 and writes answers
// and events on its fd 4, each a JSON message ended by a NUL byte. Only what
// the tests use is here, with the call shapes they were written against.

import { spawn } from 'node:child_process';
import { EventEmitter } from 'node:events';
import fs from 'node:fs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The messages of one pipe; sessions of attached pages by their sessionId.
class Connection extends EventEmitter {
  constructor(input, output) {
    super();
    this.input = input;
    this.nextId = 1;
    this.pending = new Map();
    this.closed = null;
    let buffered = [];
    output.on('data', (chunk) => {
      let start = 0;
      for (let end = chunk.indexOf(0); end !== -1; end = chunk.indexOf(0, start)) {
        buffered.push(chunk.subarray(start, end));
        this.dispatch(JSON.parse(Buffer.concat(buffered).toString('utf8')));
        buffered = [];
        start = end + 1;
      }
      if (start < chunk.length) buffered.push(chunk.subarray(start));
    });
    output.on('close', () => this.lost('the browser closed its pipe'));
    output.on('error', (error) => this.lost(error.message));
    input.on('error', (error) => this.lost(error.message));
  }

  lost(why) {
    if (this.closed) return;
    this.closed = why;
    for (const { reject, method } of this.pending.values()) reject(new Error(`${method}: ${why}`));
    this.pending.clear();
    this.emit('lost', why);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new Error(`${method}: ${this.closed}`));
    const id = this.nextId++;
    const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method, sessionId });
      this.input.write(`${JSON.stringify(message)}\0`);
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    this.emit('event', message);
  }

  // Calls still waiting on a session that went away will get no answer.
  dropSession(sessionId, why) {
    for (const [id, waiting] of this.pending) {
      if (waiting.sessionId === sessionId) {
        this.pending.delete(id);
        waiting.reject(new Error(`${waiting.method}: ${why}`));
      }
    }
  }
}

// Keys by the names the tests press: key, code, the Windows key code, and the
// text a key types. Characters are typed as on a US keyboard, with no
// modifier held.
const NAMED_KEYS = {
  Enter: { code: 'Enter', keyCode: 13, text: '\r' },
  Escape: { code: 'Escape', keyCode: 27 },
  Tab: { code: 'Tab', keyCode: 9 },
  F1: { code: 'F1', keyCode: 112 },
  Backspace: { code: 'Backspace', keyCode: 8 },
  Delete: { code: 'Delete', keyCode: 46 },
  Insert: { code: 'Insert', keyCode: 45 },
  Home: { code: 'Home', keyCode: 36 },
  End: { code: 'End', keyCode: 35 },
  PageUp: { code: 'PageUp', keyCode: 33 },
  PageDown: { code: 'PageDown', keyCode: 34 },
  ArrowLeft: { code: 'ArrowLeft', keyCode: 37 },
  ArrowUp: { code: 'ArrowUp', keyCode: 38 },
  ArrowRight: { code: 'ArrowRight', keyCode: 39 },
  ArrowDown: { code: 'ArrowDown', keyCode: 40 },
  Space: { key: ' ', code: 'Space', keyCode: 32 },
};
const DIGIT_ROW_SHIFTED = ')!@#$%^&*(';
const PUNCTUATION = {
  ' ': ['Space', 32], '.': ['Period', 190], '>': ['Period', 190], ',': ['Comma', 188], '<': ['Comma', 188],
  '-': ['Minus', 189], _: ['Minus', 189], '=': ['Equal', 187], '+': ['Equal', 187], ';': ['Semicolon', 186],
  ':': ['Semicolon', 186], "'": ['Quote', 222], '"': ['Quote', 222], '/': ['Slash', 191], '?': ['Slash', 191],
  '\\': ['Backslash', 220], '|': ['Backslash', 220], '[': ['BracketLeft', 219], '{': ['BracketLeft', 219],
  ']': ['BracketRight', 221], '}': ['BracketRight', 221], '`': ['Backquote', 192], '~': ['Backquote', 192],
};

export function describeKey(name) {
  const named = NAMED_KEYS[name];
  if (named) {
    const key = named.key ?? name;
    return { key, code: named.code, keyCode: named.keyCode, text: named.text ?? (key.length === 1 ? key : '') };
  }
  if ([...name].length !== 1) throw new Error(`unknown key ${name}`);
  if (/^[a-z]$/i.test(name)) {
    return { key: name, code: `Key${name.toUpperCase()}`, keyCode: name.toUpperCase().charCodeAt(0), text: name };
  }
  if (/^[0-9]$/.test(name)) return { key: name, code: `Digit${name}`, keyCode: 48 + Number(name), text: name };
  const shiftedDigit = DIGIT_ROW_SHIFTED.indexOf(name);
  if (shiftedDigit !== -1) return { key: name, code: `Digit${shiftedDigit}`, keyCode: 48 + shiftedDigit, text: name };
  const punctuation = PUNCTUATION[name];
  if (punctuation) return { key: name, code: punctuation[0], keyCode: punctuation[1], text: name };
  throw new Error(`unknown key ${name}`);
}

const MODIFIERS = { Alt: 1, Control: 2, Meta: 4, Shift: 8 };
const MODIFIER_CODES = {
  Alt: ['AltLeft', 18], Control: ['ControlLeft', 17], Meta: ['MetaLeft', 91], Shift: ['ShiftLeft', 16],
};

class Keyboard {
  constructor(page) {
    this.page = page;
    this.modifiers = 0;
  }

  async down(name) {
    let description;
    if (MODIFIERS[name]) {
      this.modifiers |= MODIFIERS[name];
      description = { key: name, code: MODIFIER_CODES[name][0], keyCode: MODIFIER_CODES[name][1], text: '' };
    } else {
      description = describeKey(name);
    }
    // A key held with Alt, Control or Meta types nothing.
    const text = this.modifiers & ~MODIFIERS.Shift ? '' : description.text;
    await this.page.send('Input.dispatchKeyEvent', {
      type: text ? 'keyDown' : 'rawKeyDown', modifiers: this.modifiers, key: description.key, code: description.code,
      windowsVirtualKeyCode: description.keyCode, text, unmodifiedText: text,
    });
  }

  async up(name) {
    let description;
    if (MODIFIERS[name]) {
      this.modifiers &= ~MODIFIERS[name];
      description = { key: name, code: MODIFIER_CODES[name][0], keyCode: MODIFIER_CODES[name][1] };
    } else {
      description = describeKey(name);
    }
    await this.page.send('Input.dispatchKeyEvent', {
      type: 'keyUp', modifiers: this.modifiers, key: description.key, code: description.code,
      windowsVirtualKeyCode: description.keyCode,
    });
  }

  // One key, or a chord such as 'Alt+Enter'.
  async press(name) {
    const parts = name.length > 1 && name.includes('+') ? name.split('+') : [name];
    const held = parts.slice(0, -1);
    for (const modifier of held) {
      if (!MODIFIERS[modifier]) throw new Error(`unknown modifier ${modifier}`);
      await this.down(modifier);
    }
    await this.down(parts[parts.length - 1]);
    await this.up(parts[parts.length - 1]);
    for (const modifier of held.reverse()) await this.up(modifier);
  }
}

class Mouse {
  constructor(page) {
    this.page = page;
    this.x = 0;
    this.y = 0;
    this.pressed = false;
  }

  dispatch(type, extra) {
    return this.page.send('Input.dispatchMouseEvent', {
      type, x: this.x, y: this.y, modifiers: this.page.keyboard.modifiers, ...extra,
    });
  }

  async move(x, y) {
    this.x = x;
    this.y = y;
    await this.dispatch('mouseMoved', { button: this.pressed ? 'left' : 'none', buttons: this.pressed ? 1 : 0 });
  }

  async down() {
    this.pressed = true;
    await this.dispatch('mousePressed', { button: 'left', buttons: 1, clickCount: 1 });
  }

  async up() {
    this.pressed = false;
    await this.dispatch('mouseReleased', { button: 'left', buttons: 0, clickCount: 1 });
  }
}

class Dialog {
  constructor(page, event) {
    this.page = page;
    this.event = event;
  }

  type() { return this.event.type; }

  message() { return this.event.message; }

  accept(promptText) {
    return this.page.send('Page.handleJavaScriptDialog',
      { accept: true, ...(promptText === undefined ? {} : { promptText }) });
  }

  dismiss() { return this.page.send('Page.handleJavaScriptDialog', { accept: false }); }
}

class ElementHandle {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  boundingBox() {
    return this.page.$eval(this.selector, (element) => {
      const rect = element.getBoundingClientRect();
      return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
    });
  }
}

// A function and its arguments as one expression for the page.
function callExpression(fn, args) {
  if (typeof fn === 'string') return fn;
  return `(${fn.toString()})(${args.map((a) => (a === undefined ? 'undefined' : JSON.stringify(a))).join(', ')})`;
}

function exceptionMessage(details) {
  const description = details.exception?.description || details.exception?.value || details.text || 'an exception';
  return String(description).split('\n')[0];
}

function remoteValue(result) {
  if (result.unserializableValue !== undefined) {
    const text = result.unserializableValue;
    if (text.endsWith('n')) return BigInt(text.slice(0, -1));
    return Number(text);
  }
  return result.value;
}

// Whole pixels, as the screenshot takes them.
function roundRectangle(rect) {
  const x = Math.round(rect.x);
  const y = Math.round(rect.y);
  return { x, y, width: Math.round(rect.width + rect.x - x), height: Math.round(rect.height + rect.y - y) };
}

export class Page extends EventEmitter {
  constructor(browser, targetId, sessionId) {
    super();
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.closed = false;
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.loadWaiters = [];
  }

  send(method, params = {}) {
    if (this.closed) return Promise.reject(new Error(`${method}: the page is closed`));
    return this.browser.connection.send(method, params, this.sessionId);
  }

  onEvent(method, params) {
    if (method === 'Page.loadEventFired') {
      const waiters = this.loadWaiters;
      this.loadWaiters = [];
      for (const resolve of waiters) resolve();
    } else if (method === 'Runtime.exceptionThrown') {
      this.emit('pageerror', new Error(exceptionMessage(params.exceptionDetails)));
    } else if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.emit('console', { type: () => params.type, text: () => text });
    } else if (method === 'Page.javascriptDialogOpening') {
      this.emit('dialog', new Dialog(this, params));
    }
  }

  markClosed() {
    if (this.closed) return;
    this.closed = true;
    this.browser.connection.dropSession(this.sessionId, 'the page closed');
    this.emit('close');
  }

  isClosed() { return this.closed; }

  async enable() {
    await Promise.all([this.send('Page.enable'), this.send('Runtime.enable')]);
  }

  // Runs the navigation and waits for the new document's load event.
  async navigation(start, timeout = 30000) {
    let timer;
    const loaded = new Promise((resolve, reject) => {
      this.loadWaiters.push(resolve);
      timer = setTimeout(() => reject(new Error(`the page did not load in ${timeout} ms`)), timeout);
    });
    try {
      const result = await start();
      if (result?.errorText) throw new Error(`navigation failed: ${result.errorText}`);
      await loaded;
    } finally {
      clearTimeout(timer);
    }
  }

  goto(url, { timeout } = {}) {
    return this.navigation(() => this.send('Page.navigate', { url }), timeout);
  }

  reload({ timeout } = {}) {
    return this.navigation(() => this.send('Page.reload', {}), timeout);
  }

  async evaluate(fn, ...args) {
    const answer = await this.send('Runtime.evaluate', {
      expression: callExpression(fn, args), returnByValue: true, awaitPromise: true, userGesture: true,
    });
    if (answer.exceptionDetails) throw new Error(`evaluate: ${exceptionMessage(answer.exceptionDetails)}`);
    return remoteValue(answer.result);
  }

  async evaluateOnNewDocument(fn, ...args) {
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source: callExpression(fn, args) });
  }

  // Checks the function every `polling` milliseconds until it answers truly.
  async waitForFunction(fn, { timeout = 30000, polling = 10 } = {}, ...args) {
    const interval = typeof polling === 'number' ? polling : 10;
    const until = Date.now() + timeout;
    let lastError = null;
    for (;;) {
      try {
        const value = await this.evaluate(fn, ...args);
        if (value) return value;
        lastError = null;
      } catch (error) {
        // A document being replaced has no context to evaluate in for a moment.
        if (this.closed) throw error;
        lastError = error;
      }
      if (Date.now() >= until) {
        throw new Error(`waiting for ${fn} timed out after ${timeout} ms${lastError ? `: ${lastError.message}` : ''}`);
      }
      await sleep(interval);
    }
  }

  async $(selector) {
    const found = await this.evaluate((s) => document.querySelector(s) !== null, selector);
    return found ? new ElementHandle(this, selector) : null;
  }

  $eval(selector, fn, ...args) {
    const expression = `(() => { const element = document.querySelector(${JSON.stringify(selector)});
      if (!element) throw new Error(${JSON.stringify(`no element matches ${selector}`)});
      return (${fn.toString()})(element, ${args.map((a) => JSON.stringify(a)).join(', ')}); })()`;
    return this.evaluate(expression);
  }

  // Chooses the options with these values and tells the page, as a person
  // choosing them would.
  select(selector, ...values) {
    return this.$eval(selector, (element, chosen) => {
      if (element.nodeName.toLowerCase() !== 'select') throw new Error('not a select element');
      for (const option of element.options) option.selected = chosen.includes(option.value);
      element.dispatchEvent(new Event('input', { bubbles: true }));
      element.dispatchEvent(new Event('change', { bubbles: true }));
      return [...element.options].filter((o) => o.selected).map((o) => o.value);
    }, values);
  }

  // Moves the pointer to the middle of the element and clicks there.
  async click(selector) {
    const box = await this.$eval(selector, (element) => {
      const seen = element.getBoundingClientRect();
      if (seen.top < 0 || seen.left < 0 || seen.bottom > innerHeight || seen.right > innerWidth) {
        element.scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' });
      }
      const rect = element.getBoundingClientRect();
      return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
    });
    await this.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await this.mouse.down();
    await this.mouse.up();
  }

  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
  }

  async screenshot({ clip = null, encoding = 'binary', path = null, captureBeyondViewport = false } = {}) {
    const params = { format: 'png', captureBeyondViewport, fromSurface: true };
    if (clip) params.clip = { ...roundRectangle(clip), scale: 1 };
    const { data } = await this.send('Page.captureScreenshot', params);
    const bytes = Buffer.from(data, 'base64');
    if (path) fs.writeFileSync(path, bytes);
    return encoding === 'base64' ? data : bytes;
  }

  // With runBeforeUnload the page's beforeunload handler may keep it open
  // (after a 'dialog'); otherwise it closes at once.
  async close({ runBeforeUnload = false } = {}) {
    if (this.closed) return;
    if (runBeforeUnload) {
      await this.send('Page.close');
      return;
    }
    const gone = new Promise((resolve) => this.once('close', resolve));
    await this.browser.connection.send('Target.closeTarget', { targetId: this.targetId });
    await gone;
  }

  // Commands sent as this page's own.
  async createCDPSession() {
    return { send: (method, params = {}) => this.send(method, params) };
  }
}

export class BrowserContext {
  constructor(browser, id) {
    this.browser = browser;
    this.id = id;
  }

  async newPage() {
    const connection = this.browser.connection;
    const { targetId } = await connection.send('Target.createTarget',
      { url: 'about:blank', ...(this.id ? { browserContextId: this.id } : {}) });
    const { sessionId } = await connection.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this.browser, targetId, sessionId);
    page.contextId = this.id;
    this.browser.pages.set(sessionId, page);
    await page.enable();
    return page;
  }

  async close() {
    if (!this.id) throw new Error('the default context cannot be closed');
    await this.browser.connection.send('Target.disposeBrowserContext', { browserContextId: this.id });
    for (const page of this.browser.pages.values()) {
      if (page.contextId === this.id) page.markClosed();
    }
  }
}

export class Browser {
  constructor(process, connection) {
    this.process = process;
    this.connection = connection;
    this.pages = new Map();
    connection.on('event', (message) => this.onEvent(message));
    connection.on('lost', () => {
      for (const page of this.pages.values()) page.markClosed();
    });
  }

  onEvent({ method, params, sessionId }) {
    if (sessionId) {
      this.pages.get(sessionId)?.onEvent(method, params);
      return;
    }
    if (method === 'Target.detachedFromTarget') {
      this.pages.get(params.sessionId)?.markClosed();
    } else if (method === 'Target.targetDestroyed') {
      for (const page of this.pages.values()) if (page.targetId === params.targetId) page.markClosed();
    }
  }

  async createBrowserContext() {
    const { browserContextId } = await this.connection.send('Target.createBrowserContext', {});
    return new BrowserContext(this, browserContextId);
  }

  async close() {
    const exited = new Promise((resolve) => {
      if (this.process.exitCode !== null || this.process.signalCode !== null) resolve();
      else this.process.once('exit', resolve);
    });
    this.connection.send('Browser.close').catch(() => {});
    const timer = setTimeout(() => this.process.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
  }
}

// Starts chromium on a pipe; the browser once it answers.
export async function launch({ executablePath, args = [], userDataDir, env = process.env, timeout = 30000 }) {
  const child = spawn(executablePath,
    ['--remote-debugging-pipe', `--user-data-dir=${userDataDir}`, ...args, 'about:blank'],
    { stdio: ['ignore', 'pipe', 'pipe', 'pipe', 'pipe'], env, detached: false });
  let output = '';
  const keep = (chunk) => { output = (output + chunk).slice(-4000); };
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
  const connection = new Connection(child.stdio[3], child.stdio[4]);
  const failed = new Promise((resolve, reject) => {
    child.once('error', (error) => reject(new Error(`chromium did not start: ${error.message}`)));
    child.once('exit', (code, signal) => reject(new Error(`chromium ended (${code ?? signal}): ${output}`)));
  });
  failed.catch(() => {});
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`chromium did not answer in ${timeout} ms: ${output}`)), timeout);
  });
  try {
    await Promise.race([connection.send('Target.setDiscoverTargets', { discover: true }), failed, late]);
  } catch (error) {
    child.kill('SIGKILL');
    throw error;
  } finally {
    clearTimeout(timer);
  }
  return new Browser(child, connection);
}
