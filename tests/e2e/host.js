// Starts the host and headless Chromium for the end-to-end tests.
import assert from 'node:assert/strict';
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
export const sampleCatalogs = [`${root}/application/resources/msgcatalog`, `${root}/resources/msgcatalog`];
// The sample installation, or the sample's window with other catalog folders
// (a test installation of its own beside or instead of the sample's pages),
// and another installation root (one of a test's own scripts).
export const installationArgs = (catalogs = sampleCatalogs, installationRoot = root) =>
  ['--root', installationRoot, '--catalogs', catalogs.join(';')];

// Hosts still running when the tests end (a test failed half way) are stopped.
const running = new Set();
process.on('exit', () => { for (const child of running) child.kill('SIGKILL'); });

export const freshFolder = (name) => mkdtempSync(path.join(tmpdir(), `kel-e2e-${name}-`));

// Starts `prefs-frame serve` on the sample installation (or on `catalogs`);
// its URL comes once printed. `options` go before "serve" (an administrator
// level, a path, switches ...); `env` adds environment variables. `output`
// gathers what the host prints.
export function startHost(settings, { record, options = [], serveOptions = [], catalogs, root: installation, env = {} } = {}) {
  const args = [...installationArgs(catalogs, installation), '--settings', settings, ...options, 'serve', '--port', '0',
    ...(record ? ['--record', record] : []), ...serveOptions];
  const child = spawn(host, args, { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...env } });
  running.add(child);
  child.once('exit', () => running.delete(child));
  const output = { stdout: '', stderr: '' };
  child.stderr.on('data', (chunk) => { output.stderr += chunk; });
  const url = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the host printed no URL in 60 s:\n${output.stdout}\n${output.stderr}`)), 60000);
    child.stdout.on('data', (chunk) => {
      output.stdout += chunk;
      const found = /the Preferences window is at (\S+)/.exec(output.stdout);
      if (found) { clearTimeout(timer); resolve(found[1]); }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the host ended with ${code}:\n${output.stdout}\n${output.stderr}`));
    });
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve(child.exitCode);
    child.once('exit', (code) => resolve(code));
    child.kill('SIGTERM');
  });
  return { url, stop, output };
}

// Starts the host and opens its window in a new tab of `browser`, once the
// trees are drawn. The host's settings as for startHost.
export async function openWindowOn(browser, settings, hostSettings = {}) {
  const host = startHost(settings, hostSettings);
  try {
    const url = await host.url;
    const page = await browser.newPage();
    await page.goto(url);
    // The trees are drawn first; the revision marks the whole window drawn.
    await page.waitForSelector('body[data-revision] [role=tree] [role=treeitem]');
    return { host, page, url };
  } catch (error) {
    await host.stop();
    throw error;
  }
}

export function runHost(args, { catalogs } = {}) {
  return spawnSync(host, [...installationArgs(catalogs), ...args], { encoding: 'utf8', timeout: 120000 });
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

// Shows the tree of tab `tab` (0 the main tree, 1 the whole one).
export async function selectTab(page, tab) {
  const tabs = page.locator('[role=tab]');
  if ((await tabs.nth(tab).getAttribute('aria-selected')) === 'true') return;
  const mark = await revisionOf(page);
  await tabs.nth(tab).click();
  await answered(page, mark);
}

// Opens every node of `tree` that has children, so that every node is drawn.
export async function expandAllNodes(tree) {
  for (;;) {
    const closed = tree.locator('[role=treeitem][aria-expanded=false] > .row > .twisty');
    if (!(await closed.count())) return;
    await closed.first().click();
  }
}

// Selects a node of a tree and expands the page of that title.
export async function showPage(page, { tab, node, title }) {
  let mark = await revisionOf(page);
  const tabs = page.locator('[role=tab]');
  if ((await tabs.nth(tab).getAttribute('aria-selected')) !== 'true') await tabs.nth(tab).click();
  const tree = page.locator('[role=tree]').nth(tab);
  await tree.waitFor();
  await tree.locator(`[role=treeitem][data-name="${node}"] > .row`).first().click();
  mark = await answered(page, mark);
  const shown = page.locator(`.page[aria-label="${title}"]`).first();
  await shown.waitFor();
  if ((await shown.getAttribute('data-expanded')) !== 'true') {
    await shown.locator('.page-header').click();
    await answered(page, mark);
  }
  await page.waitForSelector(`.page[aria-label="${title}"][data-expanded=true] .item`);
  return page.locator(`.page[aria-label="${title}"][data-expanded=true]`).first();
}

export const itemOf = (shownPage, title) => shownPage.locator(`.item[aria-label="${title}"]`);

// An item's number field: a spin box, or the text field of a magnitude.
export const numberField = (item) => item.locator('input.number-field').first();

// Types a number into an item's field and sends it.
export async function typeInto(page, item, text) {
  const field = numberField(item);
  await field.fill(text);
  const mark = await revisionOf(page);
  await field.press('Enter');
  return answered(page, mark);
}

// By its key, not its text: the text follows the window's language.
export const applyButton = (page) => page.locator('.toolbar button[data-key=Apply]');

// Presses Apply, which a pending change must have enabled.
export async function apply(page) {
  const button = applyButton(page);
  assert.equal(await button.isEnabled(), true, 'Apply is enabled while a change is pending');
  const mark = await revisionOf(page);
  await button.click();
  return answered(page, mark);
}

// Where no change is pending, Apply has nothing to do and is disabled.
export async function assertNothingToApply(page) {
  assert.equal(await applyButton(page).isDisabled(), true, 'Apply is disabled while nothing is changed');
}

// The first stored value of a setting in a repository file of the settings folder.
export function storedValue(settings, repository, setting) {
  const text = settingsOnDisk(settings)[`${repository}.json`];
  assert.ok(text, `no file ${repository}.json among ${Object.keys(settingsOnDisk(settings))}`);
  return JSON.parse(text).settings[setting]?.values?.[0];
}
