// The window as a desktop dialog: Close ends it and leaves a way to open it
// again, and a value outside its field's range is refused where it is typed.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, apply, applyButton, artifacts, assertNothingToApply, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, showPage, storedValue, typeInto,
} from './host.js';

const general = { tab: 0, node: 'General', title: 'General' };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function withWindow(settings, work) {
  const { host, page } = await openWindowOn(browser, settings);
  try {
    return await work(page);
  } finally {
    await page.close();
    assert.equal(await host.stop(), 0, 'the host ends cleanly');
  }
}

// An action sent as the page sends it, with the tab's token.
const post = (page, route, body) => page.evaluate(async ([where, what]) => {
  const response = await fetch(`/api/${where}`, {
    method: 'POST',
    headers: { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token'), 'Content-Type': 'application/json' },
    body: JSON.stringify(what),
  });
  return { code: response.status, answer: await response.json() };
}, [route, body]);

describe('the dialog', () => {
  test('Close ends the window: a closed state with a button to open it again, and no old control', async () => {
    await withWindow(freshFolder('dialog-settings'), async (page) => {
      const mark = await revisionOf(page);
      await page.locator('.toolbar button', { hasText: 'Close' }).click();
      await answered(page, mark);
      assert.equal(await page.locator('#closed').isVisible(), true, 'the closed state is shown');
      assert.equal(await page.locator('#dialog').isVisible(), false, 'the old window is not drawn');
      assert.equal(await page.locator('[role=treeitem], .item, .toolbar#toolbar button').count(), 0, 'its controls are gone');
      const box = await page.locator('#closed').boundingBox();
      const viewport = page.viewportSize();
      assert.ok(box.y >= 0 && box.y + box.height <= viewport.height, 'the closed state is on screen');
      await page.screenshot({ path: path.join(artifacts, 'dialog-closed.png') });

      const late = await post(page, 'event', { component: '', event: 'Close', items: ['Close'] });
      assert.equal(late.code, 200);
      assert.equal(late.answer.open, false, 'an action for the closed window answers its closed state');
      assert.ok(late.answer.status >= 0, `not an error: ${JSON.stringify(late.answer)}`);
      assert.doesNotMatch(late.answer.messages.join('\n'), /no window instance/);

      const reopened = await revisionOf(page);
      await page.locator('#reopen').click();
      await answered(page, reopened);
      await page.waitForSelector('[role=tree] [role=treeitem]');
      assert.equal(await page.locator('#closed').isVisible(), false);
      assert.equal(await page.locator('#dialog').isVisible(), true, 'the window is open again');
    });
  });

  test('fills the browser window from 800 x 600 to 1920 x 1080, every tree node reachable, the toolbar in view', async () => {
    await withWindow(freshFolder('dialog-sizes'), async (page) => {
      for (const size of [{ width: 800, height: 600 }, { width: 1920, height: 1080 }]) {
        await page.setViewportSize(size);
        const dialog = await page.locator('#dialog').boundingBox();
        assert.deepEqual([dialog.x, dialog.y, dialog.width, dialog.height], [0, 0, size.width, size.height], 'the dialog fills the window');
        const toolbar = await page.locator('#toolbar').boundingBox();
        assert.ok(toolbar.y + toolbar.height <= size.height, `the toolbar is in view at ${size.width} x ${size.height}`);
        const tabs = await page.locator('[role=tab]').count();
        for (let tab = 0; tab < tabs; tab += 1) {
          const mark = await revisionOf(page);
          if ((await page.locator('[role=tab]').nth(tab).getAttribute('aria-selected')) !== 'true') {
            await page.locator('[role=tab]').nth(tab).click();
            await answered(page, mark);
          }
          for (const row of await page.locator('[role=tree]:not([hidden]) [role=treeitem] > .row').all()) {
            if (!(await row.isVisible())) continue;
            await row.scrollIntoViewIfNeeded();
            const box = await row.boundingBox();
            assert.ok(box.x >= 0 && box.y >= 0 && box.x + 20 <= size.width && box.y + box.height <= size.height,
              `the node "${await row.textContent()}" is reachable at ${size.width} x ${size.height}`);
          }
        }
        await page.screenshot({ path: path.join(artifacts, `dialog-${size.width}x${size.height}.png`) });
      }
    });
  });

  test('the divider between the tree and the pages moves with the keyboard', async () => {
    await withWindow(freshFolder('dialog-divider'), async (page) => {
      const width = async () => (await page.locator('#tree-pane').boundingBox()).width;
      const before = await width();
      await page.locator('#divider').focus();
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowRight');
      assert.equal(await width(), before + 32);
      await page.keyboard.press('ArrowLeft');
      assert.equal(await width(), before + 16);
    });
  });

  test('a changed item is marked and Apply enabled until Apply; a refused change marks nothing', async () => {
    await withWindow(freshFolder('dialog-modified'), async (page) => {
      const item = () => itemOf(page.locator('.page[aria-label="General"]').first(), 'Recent files listed');
      await showPage(page, general);
      await assertNothingToApply(page);
      await typeInto(page, item(), '40');
      assert.equal(await item().getAttribute('data-modified'), 'false', 'a refused change is not a change');
      await assertNothingToApply(page);
      await typeInto(page, item(), '9');
      await page.waitForSelector('.item[aria-label="Recent files listed"][data-modified=true] .modified-mark');
      await page.waitForSelector('.toolbar button:not(:disabled):text("Apply")');
      assert.equal(await item().locator('.modified-mark').getAttribute('aria-label'), 'Changed, not applied yet');
      await page.screenshot({ path: path.join(artifacts, 'dialog-modified.png') });
      await apply(page);
      await page.waitForSelector('.item[aria-label="Recent files listed"][data-modified=false]');
      assert.equal(await item().locator('.modified-mark').count(), 0, 'Apply takes the mark away');
      assert.equal(await applyButton(page).isDisabled(), true, 'nothing is left to apply');
    });
  });

  test('Escape presses Close', async () => {
    await withWindow(freshFolder('dialog-escape'), async (page) => {
      await page.locator('[role=tree] [role=treeitem]').first().focus();
      const mark = await revisionOf(page);
      await page.keyboard.press('Escape');
      await answered(page, mark);
      assert.equal(await page.locator('#closed').isVisible(), true, 'the window is closed');
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'reopen', 'the button to open it again has the focus');
    });
  });

  test('Enter outside a field presses OK, which ends the window; Enter in a field does not', async () => {
    const settings = freshFolder('dialog-enter');
    await withWindow(settings, async (page) => {
      const shown = await showPage(page, general);
      await typeInto(page, itemOf(shown, 'Recent files listed'), '7');
      assert.equal(await page.locator('#dialog').isVisible(), true, 'Enter in a number field only sends its value');
      await page.evaluate(() => document.activeElement?.blur());
      const mark = await revisionOf(page);
      await page.keyboard.press('Enter');
      await answered(page, mark);
      assert.equal(await page.locator('#closed').isVisible(), true, 'OK ended the window');
      assert.equal(storedValue(settings, 'FrameGeneral', 'RecentFileCount'), 7, 'OK saved the change');
    });
  });

  test('line thickness choices show their value beside the picture', async () => {
    await withWindow(freshFolder('dialog-thickness'), async (page) => {
      await showPage(page, { tab: 1, node: 'Drafting', title: 'Lines and Symbols' });
      const chooser = page.locator('.choice-dropdown:has(.choice-valued)').first();
      await chooser.waitFor();
      await chooser.locator('.choice-button').click();
      const values = await chooser.locator('[role=option] .choice-value').allTextContents();
      assert.deepEqual(values.slice(0, 3), ['1', '2', '3']);
      await page.screenshot({ path: path.join(artifacts, 'dialog-thickness.png') });
    });
  });

  test('999 typed into a 0 to 30 field is refused with its reason, and the file keeps the old value', async () => {
    const settings = freshFolder('dialog-range');
    await withWindow(settings, async (page) => {
      const shown = await showPage(page, general);
      const recent = itemOf(shown, 'Recent files listed');
      await typeInto(page, recent, '12');
      await apply(page);
      assert.equal(storedValue(settings, 'FrameGeneral', 'RecentFileCount'), 12);

      await typeInto(page, itemOf(page.locator('.page[aria-label="General"]').first(), 'Recent files listed'), '999');
      const item = itemOf(page.locator('.page[aria-label="General"]').first(), 'Recent files listed');
      assert.match(await item.locator('.refusal').textContent(), /999 is above the maximum, 30/);
      assert.equal(await item.locator('input[inputmode=decimal]').first().inputValue(), '12', 'the last valid value stays');
      assert.equal(await item.locator('input[inputmode=decimal]').first().getAttribute('aria-invalid'), 'true');
      await page.screenshot({ path: path.join(artifacts, 'dialog-refused.png') });
      await assertNothingToApply(page);
      // OK saves what is pending, as Apply does: the refused value is not among it.
      const mark = await revisionOf(page);
      await page.locator('.toolbar button', { hasText: 'OK' }).click();
      await answered(page, mark);
      assert.equal(storedValue(settings, 'FrameGeneral', 'RecentFileCount'), 12, 'nothing out of range is written');
    });
  });
});
