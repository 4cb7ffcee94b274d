// Numbers as the window's language writes them: a German user types and reads
// a decimal comma; an English window refuses a comma it cannot read as one
// number, says why, and keeps the value on disk.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  apply, assertNothingToApply, freshFolder, openBrowser, openWindowOn, showPage, storedValue, typeInto,
} from './host.js';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// The page Display and its zoom factor, under their titles in English, German
// or French (the window shows the titles the catalogs give).
async function zoomField(page) {
  const row = page.locator('[role=tree]').first().locator('[role=treeitem][data-name="Display"] > .row').first();
  const title = (await row.textContent()).trim();
  const shown = await showPage(page, { tab: 0, node: 'Display', title });
  return shown.locator('.item[aria-label="Zoomfaktor"], .item[aria-label="Zoom factor"], .item[aria-label="Facteur de zoom"]')
    .first();
}

const fieldText = (item) => item.locator('input[inputmode=decimal]').first().inputValue();

describe('numbers in the window language', () => {
  test('in German "1,5" is stored as 1.5 and shown back as "1,5" after a restart', async () => {
    const settings = freshFolder('numbers-de');
    const env = { KELUILanguage: 'German' };
    let { host, page } = await openWindowOn(browser, settings, { env });
    try {
      let item = await zoomField(page);
      assert.equal(await fieldText(item), '1,25', 'the default is shown with a decimal comma');
      await typeInto(page, item, '1,5');
      assert.equal(await fieldText(item), '1,5');
      await apply(page);
      assert.equal(storedValue(settings, 'VisualizationDisplay', 'ZoomFactor'), 1.5);
    } finally {
      await page.close();
      await host.stop();
    }
    ({ host, page } = await openWindowOn(browser, settings, { env }));
    try {
      assert.equal(await fieldText(await zoomField(page)), '1,5');
    } finally {
      await page.close();
      await host.stop();
    }
  });

  test('in English "1,5" is refused with its reason and the file keeps the old value', async () => {
    const settings = freshFolder('numbers-en');
    const { host, page } = await openWindowOn(browser, settings, { env: { KELUILanguage: 'English' } });
    try {
      const item = await zoomField(page);
      await typeInto(page, item, '2.5');
      await apply(page);
      assert.equal(storedValue(settings, 'VisualizationDisplay', 'ZoomFactor'), 2.5);
      await typeInto(page, item, '1,5');
      // The refusal is told beside the field, which keeps the last valid value.
      const refused = await zoomField(page);
      assert.match(await refused.locator('.refusal').textContent(), /“1,5” is not a number in English: a comma groups thousands/);
      assert.equal(await refused.locator('input.number-field').first().getAttribute('aria-invalid'), 'true');
      assert.equal(await fieldText(refused), '2.5', 'the last valid value stays');
      await assertNothingToApply(page);
      assert.equal(storedValue(settings, 'VisualizationDisplay', 'ZoomFactor'), 2.5);
    } finally {
      await page.close();
      await host.stop();
    }
  });

  test('in French and German "1.500" is refused as ambiguous with the reason in the language', async () => {
    const reasons = {
      French: '« 1.500 » peut se lire 1500 ou 1,5 : écrivez-le sans le point, ou avec « , » pour les décimales',
      German: '„1.500“ kann 1500 oder 1,5 bedeuten: schreiben Sie die Zahl ohne Punkt oder mit „,“ für die Nachkommastellen',
    };
    for (const [language, reason] of Object.entries(reasons)) {
      const { host, page } = await openWindowOn(browser, freshFolder(`numbers-${language}`), { env: { KELUILanguage: language } });
      try {
        await typeInto(page, await zoomField(page), '1.500');
        const refused = await zoomField(page);
        assert.equal(await refused.locator('.refusal').textContent(), reason, language);
        assert.equal(await fieldText(refused), '1,25', `${language}: the last valid value stays`);
      } finally {
        await page.close();
        await host.stop();
      }
    }
  });
});
