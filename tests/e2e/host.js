// Starts the host and headless Chromium for the end-to-end tests.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const artifacts = process.env.KEL_E2E_ARTIFACTS || path.join(tmpdir(), 'kel-e2e-artifacts');
mkdirSync(artifacts, { recursive: true });
const host = process.env.PREFS_FRAME;
const root = process.env.KEL_SAMPLE_ROOT;
// The sample keeps the frame's resources and the application's pages in two trees.
const installation = ['--root', root,
  '--catalogs', `${root}/application/resources/msgcatalog;${root}/resources/msgcatalog`];

// Hosts still running when the tests end (a test failed half way) are stopped.
const running = new Set();
process.on('exit', () => { for (const child of running) child.kill('SIGKILL'); });

export const freshFolder = (name) => mkdtempSync(path.join(tmpdir(), `kel-e2e-${name}-`));

// Starts `prefs-frame serve` on the sample installation; its URL comes once printed.
export function startHost(settings, record) {
  const args = [...installation, '--settings', settings, 'serve', '--port', '0', ...(record ? ['--record', record] : [])];
  const child = spawn(host, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  running.add(child);
  child.once('exit', () => running.delete(child));
  let output = '';
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const url = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the host printed no URL in 60 s:\n${output}\n${errors}`)), 60000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /the Preferences window is at (\S+)/.exec(output);
      if (found) { clearTimeout(timer); resolve(found[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`the host ended with ${code}:\n${output}\n${errors}`)); });
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve(child.exitCode);
    child.once('exit', (code) => resolve(code));
    child.kill('SIGTERM');
  });
  return { url, stop };
}

export function runHost(args) {
  return spawnSync(host, [...installation, ...args], { encoding: 'utf8', timeout: 120000 });
}

function chromiumOnPath() {
  for (const folder of (process.env.PATH || '').split(':')) {
    const candidate = path.join(folder, 'chromium');
    try { if (statSync(candidate).isFile()) return candidate; } catch { /* not in this folder */ }
  }
  throw new Error('chromium is not on PATH');
}

export async function openBrowser() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(freshFolder('profile'), {
    executablePath: chromiumOnPath(), headless: true, args, viewport: { width: 960, height: 700 },
  });
}

// Every file of the settings folder with its text, by relative name.
export function settingsOnDisk(folder) {
  const files = {};
  const walk = (at) => {
    for (const entry of readdirSync(at, { withFileTypes: true })) {
      const full = path.join(at, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (!entry.name.endsWith('.lock')) files[path.relative(folder, full)] = readFileSync(full, 'utf8');
    }
  };
  walk(folder);
  return files;
}

// Waits until the page has drawn an answer newer than `revision`.
export async function answered(page, revision) {
  await page.waitForFunction((before) => Number(document.body.dataset.revision || -1) > before, revision);
  return Number(await page.evaluate(() => document.body.dataset.revision));
}

export const revisionOf = (page) => page.evaluate(() => Number(document.body.dataset.revision || -1));
