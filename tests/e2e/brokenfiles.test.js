// Broken files of the installation and of the user, end to end: what cannot
// be read is told in the window, from the moment it opens.
import assert from 'node:assert/strict';
import { cpSync, existsSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { artifacts, freshFolder, openBrowser, openWindowOn, startHost } from './host.js';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'texts', 'resources');
const sample = process.env.KEL_SAMPLE_ROOT;

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

describe('a corrupt settings file at start', () => {
  test('is kept aside and named in the window\'s messages as it opens', async () => {
    const settings = freshFolder('corrupt-settings');
    writeFileSync(path.join(settings, 'FrameGeneral.json'), '{"format": 1, "settings": {');
    const { host, page } = await openWindowOn(browser, settings);
    try {
      const messages = page.locator('#messages');
      await messages.waitFor();
      const text = await messages.textContent();
      assert.ok(text.includes(path.join(settings, 'FrameGeneral.json')), `the message names the file: ${text}`);
      assert.match(text, /does not parse .*; it is kept as /, `the message says what became of it: ${text}`);
      const kept = readdirSync(settings).filter((name) => name.startsWith('FrameGeneral.json.') && name !== 'FrameGeneral.json.lock');
      assert.equal(kept.length, 1, `one copy kept aside: ${readdirSync(settings)}`);
      assert.ok(text.includes(kept[0]), `the message names the copy ${kept[0]}: ${text}`);
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

describe('a broken page file', () => {
  test('shows its page with the error, naming the file, line and column', async () => {
    const installation = freshFolder('broken-page');
    cpSync(fixture, installation, { recursive: true });
    const pageFile = path.join(installation, 'CAfrComponents', 'ADKPreferences', 'TextControls.xml');
    assert.ok(existsSync(pageFile));
    writeFileSync(pageFile, '<CAfrComponents>\n  <Class Name="TextControlssettings">\n    <Component Class="KELCAfrComponent"\n</CAfrComponents>\n');
    const settings = freshFolder('broken-page-settings');
    const host = startHost(settings, {
      catalogs: [`${installation}/msgcatalog`, `${sample}/resources/msgcatalog`],
      options: ['--path', 'MainPreferences\\TextControls'],
    });
    const page = await browser.newPage();
    try {
      await page.goto(await host.url);
      const broken = page.locator('.page-broken[aria-label="TextControls"]');
      await broken.waitFor();
      const error = await broken.locator('.page-error').textContent();
      const place = new RegExp(`^${pageFile.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}:4:\\d+: XML error: `);
      assert.match(error, place, `the error names the file, line and column: ${error}`);
      const messages = await page.locator('#messages').textContent();
      assert.ok(messages.includes(`The page "TextControls" cannot be shown: ${error}`), `the messages tell it too: ${messages}`);
      await page.screenshot({ path: path.join(artifacts, 'broken-page.png') });
    } finally {
      await page.close();
      await host.stop();
    }
  });
});
