// The search strip of the window: a word typed in English, French or German,
// with or without its accents, lists the pages that hold it with the matched
// text marked; the trees keep only the nodes that lead there while tree
// filtering is on; clearing the field gives the window back as it was; the
// keyboard reaches and leaves the field; an index older than its pages is
// written again while the window shows how far it is.
import assert from 'node:assert/strict';
import { copyFileSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { answered, apply, artifacts, freshFolder, openBrowser, openWindowOn, revisionOf, showPage } from './host.js';

// The installation's switches that place the strip above the pages.
const STRIP = ['--switch', 'MEPREFERENCES_SEARCH=1', '--switch', 'MePref_ExpanAll_CollapseAll=1'];
const catalogFolder = path.join(process.env.KEL_SAMPLE_ROOT, 'application', 'resources', 'msgcatalog');
const indexFolder = path.join(process.env.KEL_SAMPLE_ROOT, 'resources', 'ApplicationFrame');

// The window catalog of one language: key -> text.
function windowCatalog(language) {
  const entries = {};
  for (const line of readFileSync(path.join(catalogFolder, language, 'MePreferences.KELNls'), 'utf8').split('\n')) {
    const found = /^\s*([^\s=/][^\s=]*)\s*=\s*"((?:[^"\\]|\\.)*)"\s*;/.exec(line);
    if (found) entries[found[1]] = found[2].replace(/\\(.)/g, '$1');
  }
  return entries;
}

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function withWindow(language, work, { env = {}, settings = freshFolder('search-settings') } = {}) {
  const { host, page } = await openWindowOn(browser, settings, { options: ['--language', language, ...STRIP], env });
  try {
    await page.waitForSelector('#search-strip:not([hidden])');
    return await work(page, host);
  } finally {
    await page.close();
    await host.stop();
  }
}

const field = (page) => page.locator('#search-field');

// The field's text handed to the library as the editor does: typed, then
// finished (two actions of the window).
async function searchFor(page, text) {
  const mark = await revisionOf(page);
  await field(page).fill(text);
  await field(page).press('Enter');
  await page.waitForFunction((before) => Number(document.body.dataset.revision) >= before + 2, mark);
}

async function clearSearch(page) {
  const mark = await revisionOf(page);
  await page.locator('#search-clear').click();
  await answered(page, mark);
}

// What the page area shows: the pages by title, the items drawn in them and
// the marked runs of text with the item or group they mark.
const shown = (page) => page.evaluate(() => ({
  pages: [...document.querySelectorAll('#pages > section.page')].map((node) => node.getAttribute('aria-label')),
  items: [...document.querySelectorAll('#pages .item')].map((node) => node.getAttribute('aria-label')),
  marks: [...document.querySelectorAll('#pages mark')].map((node) => `${node.closest('.item, .group').getAttribute('aria-label')}: ${node.textContent}`),
  empty: document.querySelector('#pages > .search-empty')?.textContent ?? null,
}));

const visibleNodes = (page) => page.evaluate(() => [...document.querySelectorAll('[role=tree]:not([hidden]) [role=treeitem]')].map((node) => node.dataset.name));
const selectedNode = (page) => page.evaluate(() => document.querySelector('[role=tree]:not([hidden]) [role=treeitem][aria-selected=true]')?.dataset.name);
const expandStates = (page) => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#pages > section.page')]
  .map((node) => [node.getAttribute('aria-label'), node.dataset.expanded])));

describe('a search in each language', () => {
  test('German: "groesse" and "Größe" find the same pages and mark "Größe" in the same items', async () => {
    await withWindow('German', async (page) => {
      await searchFor(page, 'groesse');
      const folded = await shown(page);
      await searchFor(page, 'Größe');
      const typed = await shown(page);
      assert.deepEqual(folded, typed);
      assert.ok(typed.pages.includes('Leistung'), `pages: ${typed.pages}`);
      assert.ok(typed.marks.includes('Größe des Geometrie-Caches (MB): Größe'), `marks: ${typed.marks}`);
      // The page's items that do not hold the word are not drawn.
      assert.ok(!typed.items.includes('Arbeits-Threads'), `items: ${typed.items}`);
      assert.ok(typed.items.every((item) => /größe/i.test(item)), `items: ${typed.items}`);
    });
  });

  test('French: a word typed without its accents finds its accented title and marks its own characters', async () => {
    await withWindow('French', async (page) => {
      await searchFor(page, 'general');
      assert.ok((await shown(page)).pages.includes('Général'), 'the page titled "Général"');
      await searchFor(page, 'modele');
      const result = await shown(page);
      assert.ok(result.marks.includes('Modèle des nouveaux documents: Modèle'), `marks: ${result.marks}`);
    });
  });

  test('each language draws the strip in its own texts; a result is kept as a screenshot', async () => {
    for (const [language, word] of [['English', 'undo'], ['French', 'annulation'], ['German', 'größe']]) {
      const catalog = windowCatalog(language);
      await withWindow(language, async (page) => {
        assert.equal(await field(page).getAttribute('placeholder'), catalog.PlaceHolderText);
        assert.equal(await page.locator('#search-expand').textContent(), catalog['ExpandAllButton.Title']);
        assert.equal(await page.locator('#search-collapse').textContent(), catalog['CollapseAllButton.Title']);
        assert.equal(await page.locator('#search-options').textContent(), catalog['Search.Preferences']);
        await searchFor(page, word);
        assert.ok((await shown(page)).marks.length > 0, `${language}: "${word}" marks a label`);
        assert.equal(await page.locator('.search-back').first().textContent(), catalog['Search.ShowInTree']);
        await page.screenshot({ path: path.join(artifacts, `search-result-${language}.png`) });
      });
    }
  });
});

describe('a result and its end', () => {
  test('no match shows the empty-result label; with tree filtering on the tree keeps no node', async () => {
    const label = windowCatalog('English').EmptySearchResultLabel;
    await withWindow('English', async (page) => {
      const before = await visibleNodes(page);
      await searchFor(page, 'zzqxw');
      assert.deepEqual(await shown(page), { pages: [], items: [], marks: [], empty: label });
      assert.deepEqual(await visibleNodes(page), before, 'without tree filtering every node stays');
    });
    await withWindow('English', async (page) => {
      // Tree filtering turned on in the search options page and applied: the next search follows it.
      const options = await showPage(page, { tab: 0, node: 'SearchPreferences', title: 'Search Options' });
      const mark = await revisionOf(page);
      await options.locator('.choice-radio', { hasText: 'Show only the nodes that lead to results' }).locator('input').check();
      // The option chosen takes 1, the one chosen before 0: two actions.
      await page.waitForFunction((before) => Number(document.body.dataset.revision) >= before + 2, mark);
      await apply(page);
      await searchFor(page, 'undo');
      const kept = await visibleNodes(page);
      assert.ok(kept.includes('Performance') && kept.includes('General'), `nodes: ${kept}`);
      assert.ok(!kept.includes('Display') && !kept.includes('Measure'), `nodes: ${kept}`);
      await searchFor(page, 'zzqxw');
      assert.equal((await shown(page)).empty, label);
      assert.deepEqual(await visibleNodes(page), [], 'filtering leaves no node');
    });
  });

  test('clearing the field gives back the selected page and its expand states', async () => {
    await withWindow('English', async (page) => {
      await showPage(page, { tab: 0, node: 'General', title: 'Documents' });
      const states = await expandStates(page);
      assert.equal(states.Documents, 'true');
      await searchFor(page, 'undo');
      assert.deepEqual((await shown(page)).pages.sort(), ['General', 'Performance']);
      await clearSearch(page);
      assert.equal(await field(page).inputValue(), '');
      assert.equal(await selectedNode(page), 'General');
      assert.deepEqual(await expandStates(page), states);
      assert.deepEqual((await shown(page)).marks, []);
    });
  });

  test('a search runs once the user stops typing; emptying the field ends it at once', async () => {
    await withWindow('English', async (page) => {
      const mark = await revisionOf(page);
      await field(page).pressSequentially('undo', { delay: 40 });
      await page.waitForFunction((before) => Number(document.body.dataset.revision) >= before + 2, mark);
      assert.deepEqual((await shown(page)).marks.sort(), ['Undo levels: Undo', 'Undo memory (MB): Undo']);
      const cleared = await revisionOf(page);
      await field(page).fill('');
      await answered(page, cleared);
      assert.deepEqual((await shown(page)).marks, []);
      assert.ok(!(await shown(page)).pages.includes('Performance'), 'the result pages are gone');
    });
  });

  test('"Show in its tree" leaves the result for that page in its node', async () => {
    await withWindow('English', async (page) => {
      await searchFor(page, 'undo memory');
      const mark = await revisionOf(page);
      await page.locator('section.page[aria-label=Performance] > .search-back').click();
      await answered(page, mark);
      assert.equal(await selectedNode(page), 'Performance');
      assert.equal(await field(page).inputValue(), '', 'leaving the result empties the field');
      assert.equal(await page.locator('.search-back').count(), 0);
      assert.equal(await page.locator('section.page[aria-label=Performance]').getAttribute('data-expanded'), 'true');
      assert.ok((await shown(page)).items.includes('Worker threads'), 'the page shows all its items again');
    });
  });

  test('the strip\'s buttons expand and collapse every result page; its link opens the search options', async () => {
    await withWindow('English', async (page) => {
      await searchFor(page, 'undo');
      let mark = await revisionOf(page);
      await page.locator('#search-collapse').click();
      await answered(page, mark);
      assert.deepEqual(Object.values(await expandStates(page)), ['false', 'false']);
      mark = await revisionOf(page);
      await page.locator('#search-expand').click();
      await answered(page, mark);
      assert.deepEqual(Object.values(await expandStates(page)), ['true', 'true']);
      mark = await revisionOf(page);
      await page.locator('#search-options').click();
      await answered(page, mark);
      assert.equal(await selectedNode(page), 'SearchPreferences');
      assert.equal(await field(page).inputValue(), '');
    });
  });
});

describe('the keyboard and the search field', () => {
  test('Ctrl+F and "/" put the focus in the field; "/" in a text field is typed', async () => {
    await withWindow('English', async (page) => {
      const general = await showPage(page, { tab: 0, node: 'General', title: 'General' });
      const focused = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
      await page.locator('[role=tree]:not([hidden]) [role=treeitem][aria-selected=true]').focus();
      await page.keyboard.press('Control+f');
      assert.equal(await focused(), 'search-field');
      await page.locator('[role=tree]:not([hidden]) [role=treeitem][aria-selected=true]').focus();
      await page.keyboard.press('/');
      assert.equal(await focused(), 'search-field');
      assert.equal(await field(page).inputValue(), '', 'the "/" that moved the focus is not typed');
      const number = general.locator('input.number-field').first();
      await number.focus();
      await page.keyboard.press('/');
      assert.notEqual(await focused(), 'search-field');
    });
  });

  test('Escape in the field clears the search and keeps the window; outside it Escape still closes', async () => {
    await withWindow('English', async (page) => {
      await searchFor(page, 'undo');
      const mark = await revisionOf(page);
      await field(page).press('Escape');
      await answered(page, mark);
      assert.equal(await field(page).inputValue(), '');
      assert.deepEqual((await shown(page)).marks, []);
      assert.equal(await page.locator('#dialog').isVisible(), true, 'the window stays open');
      await page.locator('[role=tree]:not([hidden]) [role=treeitem]').first().focus();
      await page.keyboard.press('Escape');
      await page.locator('#closed').waitFor();
    });
  });
});

describe('an index older than its pages', () => {
  test('is written again at the first search, the strip showing the node being indexed', async () => {
    const settings = freshFolder('search-stale');
    // The sample's own index, said to be built from other files than these.
    for (const name of readdirSync(indexFolder).filter((file) => file.startsWith('MePrefSearchIndexEnglish')))
      copyFileSync(path.join(indexFolder, name), path.join(settings, name));
    const fingerprint = path.join(settings, 'MePrefSearchIndexEnglish.txt.fingerprint');
    writeFileSync(fingerprint, readFileSync(fingerprint, 'utf8').replace(/^[0-9a-f]{64}/, '0'.repeat(64)));
    await withWindow('English', async (page, host) => {
      await showPage(page, { tab: 0, node: 'General', title: 'Documents' });
      const states = await expandStates(page);
      await page.evaluate(() => {
        window.indexingShown = [];
        const box = document.getElementById('search-progress');
        new MutationObserver(() => {
          if (!box.hidden) window.indexingShown.push(document.getElementById('search-progress-text').textContent);
        }).observe(box, { attributes: true, childList: true, subtree: true, characterData: true });
      });
      await searchFor(page, 'undo');
      const seen = await page.evaluate(() => window.indexingShown);
      assert.match(host.output.stdout, /is older than its pages and catalogs: it is written again/);
      assert.ok(seen.some((line) => /^Indexing \S+ \(\d+ of \d+\)$/.test(line)), `progress shown: ${JSON.stringify(seen)}`);
      assert.equal(await page.locator('#search-progress').isHidden(), true, 'the bar goes once the index is written');
      assert.ok((await shown(page)).pages.includes('Performance'), 'the search finds its pages in the new index');
      assert.notEqual(readFileSync(fingerprint, 'utf8').slice(0, 64), '0'.repeat(64), 'a new fingerprint is written');
      // Writing the index made the pages anew: ending the search shows them as they were.
      await clearSearch(page);
      assert.deepEqual(await expandStates(page), states);
      // Each node is held longer than the browser's poll: a fast build writes
      // the whole index between two polls otherwise.
    }, { settings, env: { KEL_PREFS_FRAME_INDEX_PAUSE_MS: '150' } });
  });
});
