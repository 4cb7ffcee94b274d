// The Preferences window end to end: the host serves it, headless Chromium
// shows it, and the settings it saves are read back from disk.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, rmdirSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, apply, artifacts, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, runHost, settingsOnDisk, showPage,
  numberField, storedValue, typeInto,
} from './host.js';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const openWindow = (settings, record) => openWindowOn(browser, settings, { record });

describe('the window', () => {
  test('shows both trees as tabs, the toolbar, and keeps the token out of the address', async () => {
    const { host, page } = await openWindow(freshFolder('settings'));
    try {
      const tabs = await page.locator('[role=tab]').allTextContents();
      assert.equal(tabs.length, 2, `tabs: ${tabs}`);
      assert.deepEqual(await page.locator('.toolbar button').allTextContents(), ['Apply', 'OK', 'Close', 'Reset', 'Dump']);
      assert.ok(!page.url().includes('token='), 'the token stays out of the address bar');
      const fontFamily = await page.evaluate(() => getComputedStyle(document.body).fontFamily);
      assert.match(fontFamily, /^"?DejaVu Sans/);
      await page.locator('[role=tab]').nth(1).click();
      await page.waitForFunction(() => document.querySelectorAll('[role=tree]')[1]?.hidden === false);
      assert.equal(await page.locator('[role=tree]').first().isHidden(), true, 'one tree is shown at a time');
      const revision = await revisionOf(page);
      await page.locator('[role=tab]').nth(0).click();
      assert.equal(await page.locator('[role=tab]').nth(0).getAttribute('aria-selected'), 'true');
      await answered(page, revision);
      await page.screenshot({ path: path.join(artifacts, 'window.png') });
      assert.ok(existsSync(path.join(artifacts, 'window.png')));
    } finally {
      await page.close();
      await host.stop();
    }
    assert.equal(await host.stop(), 0, 'the host tears the window down and ends cleanly at SIGTERM');
  });

  test('moves through the tree with the keyboard', async () => {
    const { host, page } = await openWindow(freshFolder('settings'));
    try {
      const tree = page.locator('[role=tree]:not([hidden])');
      const focused = () => page.evaluate(() => document.activeElement?.dataset.name);
      await tree.locator('[role=treeitem]').first().focus();
      const first = await focused();
      await page.keyboard.press('ArrowDown');
      const second = await focused();
      assert.notEqual(second, first);
      await page.keyboard.press('ArrowUp');
      assert.equal(await focused(), first);
      const parent = tree.locator('[role=treeitem][aria-expanded]').first();
      await parent.focus();
      await page.keyboard.press('ArrowLeft');
      assert.equal(await parent.getAttribute('aria-expanded'), 'false');
      await page.keyboard.press('ArrowRight');
      assert.equal(await parent.getAttribute('aria-expanded'), 'true');
      const revision = await revisionOf(page);
      await page.keyboard.press('Enter');
      await answered(page, revision);
    } finally {
      await page.close();
      await host.stop();
    }
  });

  test('answers an event by patching only the nodes whose data changed', async () => {
    const { host, page } = await openWindow(freshFolder('settings'));
    try {
      await page.evaluate(() => { for (const node of document.querySelectorAll('[role=treeitem], .toolbar button')) node.kelKept = true; });
      const revision = await revisionOf(page);
      await page.locator('.toolbar button', { hasText: 'Reset' }).click();
      await answered(page, revision);
      const replaced = await page.evaluate(() => [...document.querySelectorAll('[role=treeitem], .toolbar button')].filter((n) => !n.kelKept).length);
      assert.equal(replaced, 0, 'nodes whose data did not change are kept as they are');
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

// A folded page is sent as its header alone; unfolding it draws its items and
// their controls from the unfold's answer.
describe('a page folded on a node visited for the first time', () => {
  test('is drawn as its header, and unfolded shows its items with their controls', async () => {
    const { host, page } = await openWindow(freshFolder('settings'));
    try {
      const leaves = page.locator('[role=tree]:not([hidden]) [role=treeitem]:not([aria-expanded]) > .row');
      const folded = page.locator('.page[data-expanded=false]');
      let mark = await revisionOf(page);
      for (let index = 0; index < (await leaves.count()) && !(await folded.count()); ++index) {
        await leaves.nth(index).click();
        mark = await answered(page, mark);
      }
      assert.ok(await folded.count(), 'no node of the sample shows a folded page');
      const key = await folded.first().getAttribute('data-key');
      const shown = page.locator(`.page[data-key="${key}"]`);
      const title = await shown.locator('.page-title').textContent();
      assert.ok(title, 'the folded page shows its title');
      assert.equal(await shown.locator('.item').count(), 0, 'the folded page holds no items');
      await shown.locator('.page-header').click();
      await answered(page, mark);
      await page.waitForSelector(`.page[data-key="${key}"][data-expanded=true] .item`);
      assert.equal(await shown.locator('.page-title').textContent(), title);
      const items = shown.locator('.item');
      assert.ok((await items.count()) > 0);
      const controls = shown.locator('.item .fields :is(input, select, textarea, button)');
      assert.ok((await controls.count()) > 0, 'the unfolded items show their controls');
      assert.ok(await controls.first().isVisible());
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

// Apply, Close, start again, replay: needs the library to show the pages of a
// selected node and numeric controls on them.
// Selects the leaf nodes of the shown tree one after the other and expands
// their pages until one shows a spin box: {spin} then, else {sawPage}.
async function firstNumericControl(page) {
  let sawPage = false;
  const leaves = page.locator('[role=tree]:not([hidden]) [role=treeitem]:not([aria-expanded]) > .row');
  for (let index = 0; index < (await leaves.count()); ++index) {
    let mark = await revisionOf(page);
    await leaves.nth(index).click();
    mark = await answered(page, mark);
    const collapsed = page.locator('.page-header[aria-expanded=false]');
    for (let tries = 0; tries < 8 && (await collapsed.count()); ++tries) {
      await collapsed.first().click();
      mark = await answered(page, mark);
    }
    sawPage ||= (await page.locator('.page').count()) > 0;
    const spin = page.locator('.page[data-expanded=true] input[inputmode=decimal]').first();
    if (await spin.count()) return { spin };
  }
  return { sawPage };
}

describe('a value through Apply and Close', () => {
  const settings = freshFolder('settings');
  const record = path.join(artifacts, 'session.jsonl');
  let applied = null;

  test('Apply saves the changed value, Close keeps the applied one, the last page opens expanded', async (t) => {
    let { host, page } = await openWindow(settings, record);
    try {
      const { spin, sawPage } = await firstNumericControl(page);
      if (!spin) {
        return t.skip(sawPage ? 'no page of the sample shows a numeric control yet'
          : 'the library does not show the pages of a selected node yet');
      }
      const field = await spin.getAttribute('data-field');
      const next = String(Number(await spin.inputValue()) + 1);
      await spin.fill(next);
      let mark = await revisionOf(page);
      await spin.press('Enter');
      mark = await answered(page, mark);
      await page.locator('.toolbar button', { hasText: 'Apply' }).click();
      mark = await answered(page, mark);
      applied = settingsOnDisk(settings);
      assert.ok(Object.values(applied).some((text) => text.includes(next)), `no setting file holds ${next}`);

      const again = page.locator(`input[inputmode=decimal][data-field="${field}"]`).first();
      await again.fill(String(Number(next) + 1));
      await again.press('Enter');
      mark = await answered(page, mark);
      await page.locator('.toolbar button', { hasText: 'Close' }).click();
      await answered(page, mark);
      assert.deepEqual(settingsOnDisk(settings), applied, 'Close keeps the applied value on disk');
      await page.close();
      await host.stop();

      ({ host, page } = await openWindow(settings));
      const reopened = page.locator(`.page:has(input[data-field="${field}"])`).first();
      await reopened.waitFor();
      assert.equal(await reopened.getAttribute('data-expanded'), 'true', 'the last active page opens expanded');
      await page.screenshot({ path: path.join(artifacts, 'window-reopened.png') });
    } finally {
      await page.close();
      await host.stop();
    }
  });

  test('the captured session replays headless, answering as captured, to the same settings on disk', (t) => {
    if (!existsSync(record)) return t.skip('no session was captured');
    const replayed = freshFolder('replayed');
    const run = runHost(['--settings', replayed, 'replay', record]);
    assert.equal(run.status, 0, `replay ended with ${run.status}:\n${run.stdout}\n${run.stderr}`);
    assert.deepEqual(settingsOnDisk(replayed), settingsOnDisk(settings));
  });
});

describe('magnitude fields', () => {
  // The sample stores lengths in mm and angles in degrees (OverrideStorageUnit);
  // the percentage is a fraction in the parameter and a percent on disk.
  const cases = [
    { tab: 0, node: 'Display', title: 'Display', item: 'Selection transparency', shown: '30', unit: '%',
      typed: '45', repository: 'VisualizationDisplay', setting: 'SelectionTransparency', stored: 45 },
    { tab: 1, node: 'Drafting', title: 'Drafting', item: 'Sheet margin', shown: '10', unit: 'mm',
      typed: '12.5', repository: 'DraftingSettings', setting: 'SheetMargin', stored: 12.5 },
    { tab: 1, node: 'Drafting', title: 'Drafting', item: 'Hatching angle', shown: '45', unit: '°',
      typed: '30', repository: 'DraftingSettings', setting: 'HatchAngle', stored: 30 },
  ];
  for (const c of cases) {
    test(`"${c.item}" shows ${c.shown} ${c.unit} and saves a typed value in the storage unit`, async () => {
      const settings = freshFolder('settings');
      const { host, page } = await openWindow(settings);
      try {
        const item = itemOf(await showPage(page, c), c.item);
        assert.equal(await numberField(item).inputValue(), c.shown);
        assert.equal(await item.locator('.unit').textContent(), c.unit);
        await typeInto(page, item, c.typed);
        assert.equal(await numberField(item).inputValue(), c.typed, 'the window shows the typed value back');
        await apply(page);
        assert.equal(storedValue(settings, c.repository, c.setting), c.stored);
        await page.screenshot({ path: path.join(artifacts, `magnitude-${c.setting}.png`) });
      } finally {
        await page.close();
        await host.stop();
      }
    });
  }
});

describe('magnitude fields in another unit', () => {
  // The user's length unit is the inch: the settings store keeps the units shown.
  const inInches = () => {
    const settings = freshFolder('settings-inch');
    writeFileSync(path.join(settings, 'KnwUnitsDictionary.json'), JSON.stringify({
      format: 'KELSettings', version: 1, settings: { 'LENGTH.Range1': { type: 'string', value: 'in' } },
    }));
    return settings;
  };
  const margin = { tab: 1, node: 'Drafting', title: 'Drafting', item: 'Sheet margin' };

  test('"12.7 mm" typed into an inch field is converted: shown as 0.5 in, stored as 12.7 mm', async () => {
    const settings = inInches();
    const { host, page } = await openWindow(settings);
    try {
      const item = itemOf(await showPage(page, margin), margin.item);
      assert.equal(await item.locator('.unit').textContent(), 'in');
      await typeInto(page, item, '12.7 mm');
      assert.equal(await item.locator('.refusal').count(), 0, 'a unit of the magnitude is taken');
      assert.equal(Number(await numberField(item).inputValue()), 0.5);
      await apply(page);
      const stored = storedValue(settings, 'DraftingSettings', 'SheetMargin');
      assert.ok(Math.abs(stored - 12.7) < 1e-9, `stored in mm: ${stored}`);
      await typeInto(page, item, '3 kg');
      assert.match(await item.locator('.refusal').textContent(), /kg/, 'a unit of another magnitude is refused, named');
      assert.equal(Number(await numberField(item).inputValue()), 0.5, 'the last valid value stays');
    } finally {
      await page.close();
      await host.stop();
    }
  });

  test('the arrow keys step a magnitude field, which keeps the focus', async () => {
    const settings = freshFolder('settings');
    const { host, page } = await openWindow(settings);
    try {
      const item = itemOf(await showPage(page, margin), margin.item);
      await numberField(item).focus();
      let mark = await revisionOf(page);
      await page.keyboard.press('ArrowUp');
      mark = await answered(page, mark);
      const stepped = Number(await numberField(item).inputValue());
      assert.ok(stepped > 10, `ArrowUp raised 10 mm to ${stepped}`);
      await page.waitForFunction(() => document.activeElement?.classList.contains('number-field'));
      await page.keyboard.press('ArrowDown');
      await answered(page, mark);
      assert.equal(await numberField(item).inputValue(), '10');
      await page.keyboard.press('ArrowUp');
      await answered(page, mark + 1);
      await apply(page);
      assert.equal(storedValue(settings, 'DraftingSettings', 'SheetMargin'), stepped);
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

describe('label column', () => {
  for (const shown of [{ tab: 0, node: 'Display', title: 'Display' }, { tab: 1, node: 'Drafting', title: 'Drafting' }]) {
    test(`the labels of the page "${shown.title}" stand in one column as wide as the widest label`, async () => {
      const { host, page } = await openWindow(freshFolder('settings'));
      try {
        const shownPage = await showPage(page, shown);
        const labels = await shownPage.locator('.item > .label').evaluateAll((nodes) => nodes.map((label) => ({
          text: label.textContent, width: label.getBoundingClientRect().width, needed: label.scrollWidth,
          field: label.nextElementSibling?.getBoundingClientRect().left,
        })));
        assert.ok(labels.length >= 3, `labels: ${JSON.stringify(labels)}`);
        const widths = new Set(labels.map((label) => label.width));
        assert.equal(widths.size, 1, `one label width: ${JSON.stringify(labels)}`);
        assert.equal(new Set(labels.map((label) => label.field)).size, 1, 'the fields start in one column');
        const column = labels[0].width;
        for (const label of labels) assert.ok(label.needed <= column + 1, `"${label.text}" is cut: ${label.needed} > ${column}`);
        assert.ok(labels.some((label) => label.needed >= column - 12), `the column is the widest label's: ${JSON.stringify(labels)}`);
        await page.screenshot({ path: path.join(artifacts, `labels-${shown.title}.png`) });
      } finally {
        await page.close();
        await host.stop();
      }
    });
  }
});

describe('a save that fails', () => {
  test('is shown with the file and the cause; the window keeps the value and a later Apply saves it', async () => {
    const settings = freshFolder('settings');
    const { host, page } = await openWindow(settings);
    // A folder where the repository's file must be renamed to makes the save fail, even for root.
    const blocker = path.join(settings, 'VisualizationDisplay.json');
    try {
      const item = itemOf(await showPage(page, { tab: 0, node: 'Display', title: 'Display' }), 'Selection transparency');
      await typeInto(page, item, '55');
      mkdirSync(blocker);
      await apply(page);
      const messages = page.locator('#messages');
      assert.equal(await messages.isVisible(), true, 'the failure is shown');
      const text = await messages.textContent();
      assert.ok(text.includes(blocker), `the message names the file: ${text}`);
      assert.match(text, /it is a folder/, 'the message gives the cause, in the window catalog\'s words');
      assert.ok(!text.includes('KELSettings:'), `the store's own line is for the log: ${text}`);
      assert.match(await messages.getAttribute('class'), /error/);
      assert.equal(await page.locator('#dialog').isVisible(), true, 'the window stays open');
      assert.equal(await numberField(item).inputValue(), '55', 'the changed value stays');
      await page.screenshot({ path: path.join(artifacts, 'save-failed.png') });

      rmdirSync(blocker);
      await apply(page);
      assert.equal(await messages.isVisible(), false, 'a save that succeeds clears the failure');
      assert.equal(storedValue(settings, 'VisualizationDisplay', 'SelectionTransparency'), 55);
    } finally {
      if (existsSync(blocker) && statSync(blocker).isDirectory()) rmdirSync(blocker);
      await page.close();
      await host.stop();
    }
  });
});
