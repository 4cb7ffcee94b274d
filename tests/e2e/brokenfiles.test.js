// Broken files of the installation and of the user, end to end: what cannot
// be read is told in the window, from the moment it opens.
import assert from 'node:assert/strict';
import { cpSync, existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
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
  // The window tells it in the user's language; the store's own English line
  // goes to the host's log.
  const told = {
    English: /^The settings file (\S+) is damaged; it is kept as (\S+) and its settings show their defaults\.$/m,
    French: /^Le fichier de paramètres (\S+) est endommagé ; il est gardé sous le nom (\S+) et ses paramètres prennent leurs valeurs par défaut\.$/m,
    German: /^Die Einstellungsdatei (\S+) ist beschädigt; sie wird als (\S+) aufbewahrt, und ihre Einstellungen zeigen ihre Standardwerte\.$/m,
  };
  for (const [language, sentence] of Object.entries(told)) {
    test(`is kept aside and named in the window's messages as it opens, in ${language}`, async () => {
      const settings = freshFolder(`corrupt-settings-${language}`);
      const state = freshFolder(`corrupt-settings-state-${language}`);
      writeFileSync(path.join(settings, 'FrameGeneral.json'), '{"format": 1, "settings": {');
      const { host, page } = await openWindowOn(browser, settings,
        { options: ['--language', language], env: { XDG_STATE_HOME: state } });
      try {
        const messages = page.locator('#messages');
        await messages.waitFor();
        const text = await messages.textContent();
        const found = sentence.exec(text.replace(/\s*\n\s*/g, '\n'));
        assert.ok(found, `the message says in ${language} what became of the file: ${text}`);
        assert.equal(found[1], path.join(settings, 'FrameGeneral.json'), 'the message names the file');
        const kept = readdirSync(settings).filter((name) => name.startsWith('FrameGeneral.json.') && name !== 'FrameGeneral.json.lock');
        assert.equal(kept.length, 1, `one copy kept aside: ${readdirSync(settings)}`);
        assert.equal(found[2], path.join(settings, kept[0]), 'the message names the copy');
        assert.ok(!text.includes('KELSettings:'), `the store's own line is not for the user: ${text}`);
        const log = readFileSync(path.join(state, 'kel-prefs-frame', 'prefs-frame.log'), 'utf8');
        assert.match(log, /KELSettings: .*FrameGeneral\.json.* does not parse .*; it is kept as /, `the log keeps the store's line: ${log}`);
      } finally {
        await page.close();
        await host.stop();
      }
    });
  }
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
