// Reset and export in the window: the Reset dialog gives the pages chosen
// their administrator values, on screen and on disk; the Dump dialog writes
// a page's values to a macro file and the window says where it went.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, apply, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, showPage, storedValue, typeInto,
} from './host.js';

const sampleLevel = path.join(process.env.KEL_SAMPLE_ROOT || '', 'admin', 'level1');
const general = { tab: 0, node: 'General', title: 'General' };
const performance = { tab: 0, node: 'Performance', title: 'Performance' };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const fieldOf = (shownPage, title) => itemOf(shownPage, title).locator('input[inputmode=decimal]').first();

// Presses a toolbar button and waits for the option dialog it opens.
async function openOptions(page, button, dialogName) {
  const mark = await revisionOf(page);
  await page.locator('.toolbar button', { hasText: button }).click();
  await answered(page, mark);
  const dialog = page.locator(`.option-dialog[data-name="${dialogName}"]`);
  await dialog.waitFor();
  return dialog;
}

// Chooses `choice` in the open dialog, presses OK and waits until the dialog is gone.
async function accept(page, dialog, choice) {
  const radio = dialog.getByLabel(choice);
  if (!(await radio.isChecked())) {
    const mark = await revisionOf(page);
    await radio.check();
    await answered(page, mark);
  }
  const mark = await revisionOf(page);
  await dialog.locator('.option-buttons button', { hasText: 'OK' }).click();
  await answered(page, mark);
  await dialog.waitFor({ state: 'detached' });
}

describe('reset and export', () => {
  test('Reset gives the current page, then all pages, their administrator values; Dump writes the current page', async () => {
    const settings = freshFolder('settings');
    const macros = freshFolder('macros');
    const { host, page } = await openWindowOn(browser, settings, { options: ['--reference', sampleLevel], env: { KELTemp: macros } });
    try {
      // The current page is the one changed last.
      let shown = await showPage(page, general);
      await typeInto(page, itemOf(shown, 'Recent files listed'), '7');
      shown = await showPage(page, performance);
      await typeInto(page, itemOf(shown, 'Geometry cache size (MB)'), '4096');
      await apply(page);
      assert.equal(storedValue(settings, 'FrameGeneral', 'RecentFileCount'), 7);
      assert.equal(storedValue(settings, 'PerformanceSettings', 'CacheSize'), 4096);

      let dialog = await openOptions(page, 'Reset', 'ResetPanel');
      assert.equal(await dialog.locator('.dialog-title').textContent(), 'Reset Options');
      assert.deepEqual(await dialog.locator('.option-choice').allTextContents(),
        ['Reset the current page', 'Reset the pages of the current node', 'Reset all pages']);
      assert.equal(await dialog.getByLabel('Reset the current page').isChecked(), true);
      assert.equal(await page.locator('#dialog').evaluate((node) => node.inert), true, 'the window behind takes no input');
      await accept(page, dialog, 'Reset the current page');
      assert.equal(await fieldOf(shown, 'Geometry cache size (MB)').inputValue(), '2048',
        'the administrator value is shown at once');
      assert.equal(storedValue(settings, 'PerformanceSettings', 'CacheSize'), undefined, 'the user value is gone from disk');
      assert.equal(storedValue(settings, 'FrameGeneral', 'RecentFileCount'), 7, 'the other page keeps its value');
      assert.equal(await page.locator('#dialog').evaluate((node) => node.inert), false);

      await typeInto(page, itemOf(shown, 'Geometry cache size (MB)'), '5000');
      await typeInto(page, itemOf(shown, 'Undo memory (MB)'), '512');
      await apply(page);
      assert.equal(storedValue(settings, 'PerformanceSettings', 'UndoMemoryLimit'), 512);
      dialog = await openOptions(page, 'Reset', 'ResetPanel');
      await accept(page, dialog, 'Reset all pages');
      assert.equal(await fieldOf(shown, 'Geometry cache size (MB)').inputValue(), '2048');
      assert.equal(await fieldOf(shown, 'Undo memory (MB)').inputValue(), '256',
        'a setting without an administrator value shows its default, not the value typed before');
      assert.equal(storedValue(settings, 'PerformanceSettings', 'UndoMemoryLimit'), undefined);
      assert.equal(storedValue(settings, 'PerformanceSettings', 'CacheSize'), undefined);
      assert.equal(storedValue(settings, 'FrameGeneral', 'RecentFileCount'), undefined, 'a page of another node too');

      await typeInto(page, itemOf(shown, 'Geometry cache size (MB)'), '3000');
      dialog = await openOptions(page, 'Dump', 'Export_Pref_Pages');
      assert.equal(await dialog.locator('.option-label').textContent(), `Export preference values to a macro file in ${macros}`);
      await accept(page, dialog, 'Export the current page');
      const message = await page.locator('#messages').textContent();
      const where = /exported to (\S+\.KELMacro)/.exec(message);
      assert.ok(where, `the window names the macro file: ${message}`);
      assert.equal(path.dirname(where[1]), macros);
      const macro = readFileSync(where[1], 'utf8');
      assert.match(macro, /repository "PerformanceSettings"\nset "CacheSize" int 3000\n/);
      assert.match(macro, /set "WorkerThreads" \w+ 8\n/, 'the locked setting with its administrator value');
      assert.doesNotMatch(macro, /UndoLevels/, 'only the current page');
      assert.equal(storedValue(settings, 'PerformanceSettings', 'CacheSize'), undefined, 'the export saves nothing');

      dialog = await openOptions(page, 'Dump', 'Export_Pref_Pages');
      const mark = await revisionOf(page);
      await dialog.locator('.option-buttons button', { hasText: 'Cancel' }).click();
      await answered(page, mark);
      await dialog.waitFor({ state: 'detached' });

      // Sent past the drawing, an OK for a dialog that is not open does nothing.
      const refused = await page.evaluate(async () => {
        const response = await fetch('/api/dialog', {
          method: 'POST',
          headers: { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token'), 'Content-Type': 'application/json' },
          body: JSON.stringify({ dialog: 'ResetPanel', event: 'StandardButton', value: '2' }),
        });
        return response.json();
      });
      assert.ok(refused.status < 0);
      assert.deepEqual(refused.messages, ['There is no open dialog "ResetPanel" to take the input.']);
      assert.deepEqual(refused.snapshot.dialogs, []);
    } finally {
      await page.close();
      assert.equal(await host.stop(), 0);
    }
  });
});
