// The sample's pages of each family of controls end to end: values changed in
// a combo, a radio group, a colour, a check box and a text field reach the
// settings files on Apply and come back in a later run; a screenshot of every
// family's page is kept with the test artifacts.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, apply, artifacts, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, settingsOnDisk, showPage,
} from './host.js';

const level = path.join(process.env.KEL_SAMPLE_ROOT || '', 'admin', 'level1');
const appearance = { tab: 0, node: 'Display', title: 'Appearance' };
const documents = { tab: 0, node: 'General', title: 'Documents' };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function withWindow(settings, work) {
  const { host, page } = await openWindowOn(browser, settings, { options: ['--reference', level] });
  try {
    return await work(page);
  } finally {
    await page.close();
    assert.equal(await host.stop(), 0, 'the host ends cleanly');
  }
}

// Runs `action` and waits until the window has drawn the answers of `count` events.
async function acted(page, action, count = 1) {
  const revision = await revisionOf(page);
  await action();
  await page.waitForFunction(([mark, more]) => Number(document.body.dataset.revision) >= mark + more, [revision, count]);
}

const stored = (settings, repository) => JSON.parse(settingsOnDisk(settings)[`${repository}.json`] || '{"settings": {}}').settings;
const checkedRadio = (item) => item.locator('.choice-radio:has(input:checked)').textContent();

describe('the pages of every family of controls', () => {
  test('a combo, a radio group, a colour, a check box and a text field are saved on Apply and shown again', async () => {
    const settings = freshFolder('families-settings');
    let comboTitle;
    let revisionTableWas;
    await withWindow(settings, async (page) => {
      const shown = await showPage(page, appearance);
      const combo = itemOf(shown, 'Render style');
      await combo.locator('.choice-button').click();
      const titles = await combo.locator('[role=option]').allTextContents();
      const current = await combo.locator('input[role=combobox]').inputValue();
      comboTitle = titles.find((title) => title !== current);
      await acted(page, () => combo.getByRole('option', { name: comboTitle, exact: true }).click());

      await acted(page, () => itemOf(shown, 'Navigation style').getByText('Walk', { exact: true }).click(), 2);
      const colour = itemOf(shown, 'Background colour');
      await colour.locator('.choice-swatch').click();
      await acted(page, () => colour.locator('input[type=color]').fill('#102030'));

      const texts = await showPage(page, documents);
      const address = itemOf(texts, 'Server address').locator('input');
      await address.fill('plm.example.org:9443');
      await acted(page, () => address.press('Enter'));
      const revisionTable = itemOf(texts, 'Add a revision table').locator('input[type=checkbox]');
      revisionTableWas = await revisionTable.isChecked();
      await acted(page, () => revisionTable.click());
      assert.equal(await revisionTable.isChecked(), !revisionTableWas);
      await apply(page);
    });

    const look = stored(settings, 'VisualizationAppearance');
    assert.ok(look.RenderStyle, `the combo's choice is stored: ${JSON.stringify(look)}`);
    assert.ok(look.NavigationStyle, 'the radio choice is stored');
    assert.deepEqual(look.BackgroundColor?.values?.slice(0, 3), [16, 32, 48], 'the colour is stored as its components');
    const files = stored(settings, 'FrameDocuments');
    assert.equal(files.LibraryServerAddress?.value, 'plm.example.org:9443', JSON.stringify(files));
    assert.equal(files.ShowRevisionTable?.value, revisionTableWas ? '0' : '1', 'the check box is stored as its flag');

    // A later run reads what the first one saved.
    await withWindow(settings, async (page) => {
      const shown = await showPage(page, appearance);
      assert.equal(await itemOf(shown, 'Render style').locator('input[role=combobox]').inputValue(), comboTitle);
      assert.equal(await checkedRadio(itemOf(shown, 'Navigation style')), 'Walk');
      assert.match(await itemOf(shown, 'Background colour').locator('.choice-swatch').getAttribute('aria-label'), /#102030$/);
      const texts = await showPage(page, documents);
      assert.equal(await itemOf(texts, 'Server address').locator('input').inputValue(), 'plm.example.org:9443');
      assert.equal(await itemOf(texts, 'Add a revision table').locator('input[type=checkbox]').isChecked(), !revisionTableWas);
    });
  });

  // One page per family, each shown expanded with its more-options sections unfolded.
  const families = [
    { file: 'family-numbers.png', tab: 0, node: 'Display', title: 'Display' },
    { file: 'family-choices.png', ...appearance },
    { file: 'family-texts.png', ...documents },
    { file: 'family-check-boxes.png', tab: 0, node: 'General', title: 'Start and Session' },
    { file: 'family-place-holders.png', tab: 0, node: 'Performance', title: 'Diagnostics' },
    { file: 'family-graphic-choosers.png', tab: 1, node: 'Drafting', title: 'Lines and Symbols' },
  ];
  test('every family has a page whose controls are drawn, kept as a screenshot', async () => {
    await withWindow(freshFolder('families-shots'), async (page) => {
      for (const family of families) {
        const shown = await showPage(page, family);
        for (const fold of await shown.locator('.more-button[aria-expanded=false]').all()) {
          const mark = await revisionOf(page);
          await fold.click();
          await answered(page, mark);
        }
        const plain = await shown.locator('.item [data-kind=plain]').evaluateAll((nodes) => nodes.map((node) => node.dataset.field));
        assert.deepEqual(plain, [], `${family.title}: every field is drawn by a control of its kind`);
        assert.equal(await page.locator('#messages').isHidden(), true, `${family.title}: ${await page.locator('#messages').textContent()}`);
        await shown.screenshot({ path: path.join(artifacts, family.file) });
      }
    });
  });
});
