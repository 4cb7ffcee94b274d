// Extensions of the sample end to end: values computed from other items and
// validated by scripts, and the code a sample module runs for its node.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, apply, artifacts, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, settingsOnDisk, showPage,
  storedValue, typeInto,
} from './host.js';

// The host finds the sample module on the library path; the module writes
// what it does to its log, one of each test's own.
process.env.KELLibraryPath = process.env.KEL_SAMPLE_MODULES || '';
const newModuleLog = () => {
  process.env.KELSampleModuleLog = path.join(freshFolder('module'), 'module.log');
  return process.env.KELSampleModuleLog;
};
const logged = (log) => (existsSync(log) ? readFileSync(log, 'utf8').trim().split('\n') : []);

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const SHEET = { tab: 1, node: 'Extensions', title: 'Sheet' };
const sizeOf = (sheet) => itemOf(sheet, 'Sheet size').locator('input').inputValue();

describe('values computed and validated by scripts', () => {
  test('the sheet size follows its width and height', async () => {
    const settings = freshFolder('sheet');
    const { host, page } = await openWindowOn(browser, settings);
    try {
      const sheet = await showPage(page, SHEET);
      assert.equal(await sizeOf(sheet), '297 x 210 mm (A4 landscape)');
      await typeInto(page, itemOf(sheet, 'Sheet width (mm)'), '420');
      assert.equal(await sizeOf(sheet), '420 x 210 mm');
      await typeInto(page, itemOf(sheet, 'Sheet height (mm)'), '297');
      assert.equal(await sizeOf(sheet), '420 x 297 mm (A3 landscape)');
      await page.screenshot({ path: path.join(artifacts, 'sheet-size.png') });
    } finally {
      await page.close();
      await host.stop();
    }
  });

  test('a margin is rounded to its step, and one out of range is refused with its reason and never stored', async () => {
    const settings = freshFolder('margin');
    const { host, page } = await openWindowOn(browser, settings);
    try {
      const sheet = await showPage(page, SHEET);
      const margin = itemOf(sheet, 'Sheet margin (mm)');
      const field = margin.locator('input').first();
      await typeInto(page, margin, '23');
      assert.equal(await field.inputValue(), '25', 'rounded to a multiple of 5');
      await apply(page);
      assert.equal(storedValue(settings, 'SheetSettings', 'SheetMargin'), 25);

      await typeInto(page, margin, '70');
      assert.equal(await field.inputValue(), '25', 'the refused value gives way to the old one');
      assert.match(await margin.locator('[role=alert]').textContent(), /A margin of 70 mm is refused/);
      await page.screenshot({ path: path.join(artifacts, 'margin-refused.png') });
      await apply(page);
      assert.equal(storedValue(settings, 'SheetSettings', 'SheetMargin'), 25, 'the refused value is not on disk');

      await typeInto(page, margin, '30');
      assert.equal(await margin.locator('[role=alert]').count(), 0, 'an accepted value clears the reason');
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

describe('a module of the application', () => {
  test('runs its callback when its node is selected and its remove callback when the window closes', async () => {
    const log = newModuleLog();
    const { host, page } = await openWindowOn(browser, freshFolder('module-settings'));
    try {
      assert.deepEqual(logged(log), [], 'nothing runs before the node is selected');
      await showPage(page, SHEET);
      assert.deepEqual(logged(log), ['KELSampleModule: node Extensions shown']);
      const mark = await revisionOf(page);
      await page.locator('.toolbar button', { hasText: 'Close' }).click();
      await answered(page, mark);
      assert.deepEqual(logged(log), ['KELSampleModule: node Extensions shown', 'KELSampleModule: window closed, callbacks removed']);
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

describe('an older option page embedded in a page', () => {
  const DRAWING = { tab: 1, node: 'Extensions', title: 'Drawing options' };
  const authorOf = (shown) => shown.locator('.older-page input[data-widget="SampleAuthor"]');
  // The older page keeps its texts as single values of its own repository.
  const storedAuthor = (settings) => JSON.parse(settingsOnDisk(settings)['SampleDrawingOptions.json']).settings.DefaultAuthor?.value;

  test('shows its own fields in a framed area; OK saves its values and Close rolls them back', async () => {
    const settings = freshFolder('older-page');
    let { host, page } = await openWindowOn(browser, settings);
    try {
      let shown = await showPage(page, DRAWING);
      const area = shown.locator('.older-page');
      assert.equal(await area.count(), 1, 'the page is drawn as one framed area');
      assert.equal(await authorOf(shown).inputValue(), 'Design office');
      assert.equal(await area.locator('input[data-widget="SampleTitleBlock"]').isChecked(), true);
      assert.match(await area.textContent(), /Default author/);
      await page.screenshot({ path: path.join(artifacts, 'older-page.png') });

      let mark = await revisionOf(page);
      await authorOf(shown).fill('Drafting team');
      await authorOf(shown).press('Enter');
      mark = await answered(page, mark);
      await page.locator('.toolbar button', { hasText: 'OK' }).click();
      await answered(page, mark);
      assert.equal(storedAuthor(settings), 'Drafting team', 'OK saved it');
      await page.close();
      await host.stop();

      // The module registers its page when its node is selected: the window
      // opens on its default node again, as on a first visit.
      rmSync(path.join(settings, 'FrameGeneral.json'));
      ({ host, page } = await openWindowOn(browser, settings));
      shown = await showPage(page, DRAWING);
      assert.equal(await authorOf(shown).inputValue(), 'Drafting team', 'the saved value comes back');
      mark = await revisionOf(page);
      await authorOf(shown).fill('Nobody');
      await authorOf(shown).press('Enter');
      mark = await answered(page, mark);
      await page.locator('.toolbar button', { hasText: 'Close' }).click();
      await answered(page, mark);
      assert.equal(storedAuthor(settings), 'Drafting team', 'Close rolled it back');
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

describe('the window in a light document', () => {
  test('shows the document frame with its title and its viewer area beside the window', async () => {
    const { host, page } = await openWindowOn(browser, freshFolder('light'), { serveOptions: ['--light-document'] });
    try {
      const frame = page.locator('aside.light-document');
      await frame.waitFor();
      assert.equal(await frame.locator('.dialog-title').textContent(), 'Preference Manager');
      const viewer = frame.locator('.viewer');
      assert.equal(await viewer.getAttribute('aria-label'), 'AfrMePreferenceLightDocument');
      assert.equal(await viewer.textContent(), '1024 x 768');
      const windowBox = await page.locator('#dialog').boundingBox();
      const frameBox = await frame.boundingBox();
      assert.ok(frameBox.x >= windowBox.x + windowBox.width, 'the document frame is beside the window');
      await page.screenshot({ path: path.join(artifacts, 'light-document.png') });
    } finally {
      await page.close();
      await host.stop();
    }
  });

  test('without the option no document frame is shown', async () => {
    const { host, page } = await openWindowOn(browser, freshFolder('no-light'));
    try {
      assert.equal(await page.locator('aside.light-document').isHidden(), true);
    } finally {
      await page.close();
      await host.stop();
    }
  });
});
