// The text, path, action and check box controls end to end, on a page of
// their own (fixtures/texts) placed in the Main tree beside the sample's.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  answered, artifacts, freshFolder, openBrowser, revisionOf, runHost, settingsOnDisk, startHost,
} from './host.js';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'texts', 'resources');
const sample = process.env.KEL_SAMPLE_ROOT;
const PAGE_PATH = 'MainPreferences\\TextControls';
const SECRET = 'Pa55-w0rd!never-shown';

// The host on the sample's window with the fixture's catalogs first; its
// standard error is kept to look for what it must not print.
const catalogs = [`${fixture}/msgcatalog`, `${sample}/resources/msgcatalog`];
const startTextsHost = (settings, { record, switches = [] } = {}) => startHost(settings, {
  record, catalogs, options: ['--path', PAGE_PATH, ...switches.flatMap((entry) => ['--switch', entry])],
});

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function openTexts(options) {
  const settings = freshFolder('texts-settings');
  const host = startTextsHost(settings, options);
  const url = await host.url;
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector('[aria-label="Server password"] input');
  return { host, page, settings };
}

async function close({ host, page }) {
  await page.close();
  assert.equal(await host.stop(), 0, `the host ends cleanly:\n${host.output.stderr}`);
}

const item = (page, title) => page.locator(`.item[aria-label="${title}"]`);

// Runs `action` and waits until the window has drawn its answer.
async function acted(page, action) {
  const revision = await revisionOf(page);
  await action();
  return answered(page, revision);
}

async function apply(page) {
  await acted(page, () => page.locator('.toolbar button', { hasText: 'Apply' }).click());
}

// The value of a setting as the settings store saved it (a text, or the
// first of its numbers), in any file of the folder.
const savedSetting = (settings, name) => {
  for (const text of Object.values(settingsOnDisk(settings))) {
    const saved = JSON.parse(text).settings?.[name];
    if (saved) return 'value' in saved ? saved.value : saved.values?.[0];
  }
  return undefined;
};

describe('text, path, action and check box controls', () => {
  test('draws each field by its kind and shows the approval notice above an unapproved tweaker', async () => {
    const window = await openTexts();
    const { page } = window;
    try {
      const kinds = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.item')].map((row) =>
        [row.getAttribute('aria-label'), [...row.querySelectorAll('[data-kind]')].map((node) => node.dataset.kind)])));
      assert.deepEqual(kinds, {
        'User name': ['text'], Notes: ['multi-line'], 'Server password': ['password'], 'Export file': ['file-chooser'],
        'Export folder': ['folder-chooser'], 'Show tips': ['check-box'], 'Label font': ['font-combo'],
        'Check now': ['push-button'], 'Start command': ['editor-button'], 'Model object': ['object-chooser'],
        Banner: ['label'], Logo: ['image-viewer'], Gauge: ['tweaker-notice', 'custom-tweaker'], Dial: ['custom-tweaker'],
        'Zoom factor': ['number'], Opacity: ['number'],
      });
      assert.equal(await item(page, 'User name').locator('input').inputValue(), 'guest');
      assert.equal(await item(page, 'User name').locator('input').evaluate((input) => input.style.width), '300px');
      assert.equal(await item(page, 'Banner').locator('.field-label').textContent(), 'Settings of this page apply to new documents.');

      const notice = item(page, 'Gauge').locator('.tweaker-notice');
      assert.ok(await notice.isVisible());
      assert.equal(await notice.textContent(), '**** Please get this tweaker approved from ergonomic team (QZT) ****');
      const [noticeBox, tweakerBox] = await Promise.all([notice.boundingBox(), item(page, 'Gauge').locator('.custom-tweaker').boundingBox()]);
      assert.ok(noticeBox.y + noticeBox.height <= tweakerBox.y, 'the notice stands above the tweaker');
      assert.equal(await item(page, 'Dial').locator('.tweaker-notice').count(), 0, 'an approved tweaker has no notice');
      assert.match(await item(page, 'Dial').locator('.custom-tweaker').textContent(), /KELSampleDialTweaker\s*0/);

      await page.waitForFunction(() => document.querySelector('.image-viewer')?.naturalWidth > 0);
      assert.deepEqual(await item(page, 'Logo').locator('img').evaluate((image) => [image.naturalWidth, image.src.startsWith('blob:')]), [48, true]);
      await page.waitForFunction(() => document.querySelector('.font-combo')?.options.length > 1);
      const families = await item(page, 'Label font').locator('option').allTextContents();
      assert.ok(families.includes('DejaVu Sans') && families.includes('DejaVu Serif'), families.join(', '));
      await page.screenshot({ path: path.join(artifacts, 'texts-page.png'), fullPage: true });
    } finally {
      await close(window);
    }
  });

  test('a text, a font, a check box clicked twice, an object name, an editor with its button and a push button are written on Apply', async () => {
    const window = await openTexts();
    const { page, settings } = window;
    try {
      const name = item(page, 'User name').locator('input');
      const beforeTyping = await revisionOf(page);
      await name.fill('alice');
      await page.waitForTimeout(300);
      assert.equal(await revisionOf(page), beforeTyping, 'typing alone sends nothing');
      await acted(page, () => name.press('Enter'));
      await acted(page, () => item(page, 'Label font').locator('select').selectOption('DejaVu Serif'));
      await acted(page, () => item(page, 'Notes').locator('textarea').fill('first line\nsecond line').then(() => item(page, 'User name').locator('input').focus()));
      await apply(page);
      assert.equal(savedSetting(settings, 'UserName'), 'alice');
      assert.equal(savedSetting(settings, 'LabelFont'), 'DejaVu Serif');
      assert.equal(savedSetting(settings, 'Notes'), 'first line\nsecond line');

      await acted(page, () => item(page, 'Show tips').locator('input[type=checkbox]').click());
      assert.equal(await item(page, 'Show tips').locator('input[type=checkbox]').isChecked(), true);
      await apply(page);
      assert.equal(savedSetting(settings, 'ShowTips'), 1);
      await acted(page, () => item(page, 'Show tips').locator('input[type=checkbox]').click());
      await apply(page);
      assert.equal(savedSetting(settings, 'ShowTips'), 0);

      const objectName = item(page, 'Model object').locator('input');
      assert.equal(await objectName.getAttribute('readonly'), '');
      await item(page, 'Model object').locator('button').click();
      await objectName.fill('Bracket-042');
      await acted(page, () => objectName.press('Enter'));
      const command = item(page, 'Start command').locator('input');
      await command.fill('start --fast');
      await acted(page, () => command.press('Enter'));
      await acted(page, () => item(page, 'Start command').locator('button').click());
      await apply(page);
      assert.equal(savedSetting(settings, 'ModelObject'), 'Bracket-042');
      assert.equal(savedSetting(settings, 'StartCommand'), 'start --fast');

      const answer = await acted(page, () => item(page, 'Check now').locator('button').click());
      assert.ok(answer > 0);
      assert.equal(await page.locator('#messages').isHidden(), true, 'the click is taken without a message');
      await page.screenshot({ path: path.join(artifacts, 'texts-changed.png'), fullPage: true });
    } finally {
      await close(window);
    }
  });

  test('a password typed is written to the settings but never kept in the page, the snapshot, the record or the log', async () => {
    const record = path.join(freshFolder('texts-record'), 'session.record');
    const window = await openTexts({ record });
    const { page, settings, host } = window;
    try {
      const password = item(page, 'Server password').locator('input');
      assert.equal(await password.getAttribute('type'), 'password');
      assert.equal(await password.inputValue(), '', 'the page is given no password to show');
      await password.fill(SECRET);
      await acted(page, () => password.press('Enter'));
      await apply(page);
      assert.equal(savedSetting(settings, 'ServerPassword'), SECRET);

      const inPage = await page.evaluate(() => [document.documentElement.outerHTML,
        ...[...document.querySelectorAll('input, textarea')].map((field) => field.value)].join('\n'));
      assert.ok(!inPage.includes(SECRET), 'the password is gone from the page once sent');
      const snapshot = await page.evaluate(() => fetch('/api/snapshot', { headers: { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token') } }).then((response) => response.text()));
      assert.ok(snapshot.includes('"String_ServerPassword"') && !snapshot.includes(SECRET), 'the snapshot masks the field');

      await acted(page, () => item(page, 'Show tips').locator('input[type=checkbox]').click());
    } finally {
      await close(window);
    }
    const recorded = readFileSync(record, 'utf8');
    assert.ok(!recorded.includes(SECRET), 'the record holds no password');
    const masked = recorded.trim().split('\n').map((line) => JSON.parse(line)).find((action) => action.masked);
    assert.deepEqual(masked?.items, ['String_ServerPassword'], recorded);
    assert.ok(recorded.includes('"Boolean_ShowTips"') && /"value":"1"/.test(recorded), 'other changes keep their values');
    assert.ok(!host.output.stderr.includes(SECRET) && !host.output.stdout.includes(SECRET), 'nor does the log');

    const replayed = runHost(['--settings', freshFolder('texts-replay'), '--path', PAGE_PATH, 'replay', record], { catalogs });
    assert.equal(replayed.status, 0, replayed.stderr);
    assert.match(replayed.stdout, /the record holds no value for the masked field \["String_ServerPassword"\]; its change is not played/);
  });

  test('the file chooser lists a folder, goes into it and back, and the chosen file and folder are written', async () => {
    const folder = freshFolder('texts-browse');
    mkdirSync(path.join(folder, 'inner'));
    writeFileSync(path.join(folder, 'inner', 'deep.txt'), 'deep');
    writeFileSync(path.join(folder, 'b.dat'), '12345');
    writeFileSync(path.join(folder, 'a.txt'), 'a');
    writeFileSync(path.join(folder, '.hidden'), 'h');
    symlinkSync(path.join(folder, 'inner'), path.join(folder, 'shortcut'));
    const window = await openTexts();
    const { page, settings } = window;
    const names = () => page.locator('#chooser-list .entry-name').allTextContents();
    try {
      await item(page, 'Export file').locator('button').click();
      await page.waitForSelector('#chooser:not([hidden])');
      assert.equal(await page.locator('#chooser-title').textContent(), 'Choose a file');
      await page.fill('#chooser-path', folder);
      await page.press('#chooser-path', 'Enter');
      await page.waitForSelector('.chooser-entry[data-name="a.txt"]');
      assert.equal(await page.locator('#chooser-path').inputValue(), folder);
      assert.deepEqual(await names(), ['inner', 'a.txt', 'b.dat', 'shortcut']);
      assert.equal(await page.locator('.chooser-entry[data-name=shortcut]').getAttribute('class'), 'chooser-entry link');
      await page.check('#chooser-show-hidden');
      await page.waitForFunction(() => document.querySelectorAll('#chooser-list [role=option]').length === 5);
      await page.uncheck('#chooser-show-hidden');

      await page.dblclick('.chooser-entry[data-name=inner]');
      await page.waitForFunction((at) => document.getElementById('chooser-path').value === at, path.join(folder, 'inner'));
      assert.deepEqual(await names(), ['deep.txt']);
      await page.click('#chooser-up');
      await page.waitForFunction((at) => document.getElementById('chooser-path').value === at, folder);

      await page.fill('#chooser-path', path.join(folder, 'missing'));
      await page.press('#chooser-path', 'Enter');
      await page.waitForSelector('#chooser-message:not([hidden])');
      assert.equal(await page.locator('#chooser-message').textContent(), `The folder "${path.join(folder, 'missing')}" does not exist.`);
      assert.deepEqual(await names(), ['inner', 'a.txt', 'b.dat', 'shortcut'], 'the listing shown stays');

      await page.click('.chooser-entry[data-name="b.dat"]');
      await page.screenshot({ path: path.join(artifacts, 'texts-file-chooser.png') });
      await acted(page, () => page.click('#chooser-choose'));
      assert.equal(await page.locator('#chooser').isHidden(), true);
      assert.equal(await item(page, 'Export file').locator('input').inputValue(), path.join(folder, 'b.dat'));

      await item(page, 'Export folder').locator('button').click();
      await page.waitForSelector('#chooser:not([hidden])');
      assert.equal(await page.locator('#chooser-title').textContent(), 'Choose a folder');
      await page.fill('#chooser-path', path.join(folder, 'inner'));
      await page.press('#chooser-path', 'Enter');
      await page.waitForSelector('.chooser-entry[data-name="deep.txt"]');
      assert.deepEqual(await names(), ['deep.txt']);
      await acted(page, () => page.click('#chooser-choose'));
      await apply(page);
      assert.equal(savedSetting(settings, 'ExportFile'), path.join(folder, 'b.dat'));
      assert.equal(savedSetting(settings, 'ExportFolder'), path.join(folder, 'inner'));

      await item(page, 'Export file').locator('button').click();
      await page.waitForFunction((at) => document.getElementById('chooser-path').value === at, folder);
      await page.click('#chooser-cancel');
      assert.equal(await page.locator('#chooser').isHidden(), true);
      assert.equal(await item(page, 'Export file').locator('input').inputValue(), path.join(folder, 'b.dat'), 'cancel changes nothing');

      await item(page, 'Export folder').locator('button').click();
      await page.waitForSelector('#chooser:not([hidden])');
      await page.keyboard.press('Escape');
      assert.equal(await page.locator('#chooser').isHidden(), true, 'Escape closes the chooser');
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Choose a folder',
        'the focus goes back to the button that opened it');
    } finally {
      await close(window);
    }
  });

  test('a listing that answers late does not replace the folder the user went to since', async () => {
    const folder = freshFolder('texts-late');
    writeFileSync(path.join(folder, 'a.txt'), 'a');
    const window = await openTexts();
    const { page } = window;
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    let first = true;
    await page.route('**/api/files*', async (route) => {
      if (first) { first = false; await held; }
      await route.continue();
    });
    try {
      await item(page, 'Export file').locator('button').click();
      await page.waitForSelector('#chooser:not([hidden])');
      await page.fill('#chooser-path', folder);
      await page.press('#chooser-path', 'Enter');
      await page.waitForSelector('.chooser-entry[data-name="a.txt"]');
      const late = page.waitForEvent('requestfinished', (request) => !request.url().includes('path='));
      release();
      await late;
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      assert.deepEqual(await page.locator('#chooser-list .entry-name').allTextContents(), ['a.txt']);
      assert.equal(await page.locator('#chooser-path').inputValue(), folder);
    } finally {
      await close(window);
    }
  });

  test('Escape closes a chooser whose first listing has not answered yet', async () => {
    const window = await openTexts();
    const { page } = window;
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/api/files*', async (route) => { await held; await route.continue(); });
    try {
      await item(page, 'Export folder').locator('button').click();
      await page.waitForSelector('#chooser:not([hidden])');
      await page.keyboard.press('Escape');
      assert.equal(await page.locator('#chooser').isHidden(), true, 'Escape closes the chooser before its listing');
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Choose a folder');
    } finally {
      release();
      await close(window);
    }
  });

  test('with the label click switch the check box is the field named like the setting and its label switches it', async () => {
    const window = await openTexts({ switches: ['MePref_RadioButton_CheckButton_label_click=1'] });
    const { page, settings } = window;
    try {
      const box = item(page, 'Show tips').locator('input[type=checkbox]');
      assert.equal(await box.getAttribute('data-field'), 'ShowTips');
      await acted(page, () => item(page, 'Show tips').locator('label').click());
      await apply(page);
      assert.equal(savedSetting(settings, 'ShowTips'), 1);
    } finally {
      await close(window);
    }
  });
});
