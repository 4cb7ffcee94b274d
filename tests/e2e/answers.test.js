// The answers carry of each widget only what the browser reads of it, and
// leave out a key whose value is the one the browser takes for its absence.
// The window drawn from them must be the window drawn from whole widget
// trees: two hosts on the sample, one answering whole views, driven through
// the same actions side by side, draw the same after each of them.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { answered, expandAllNodes, freshFolder, openBrowser, openWindowOn, revisionOf, showPage } from './host.js';

// The search strip above the pages, and the sample's module for its node.
const STRIP = ['--switch', 'MEPREFERENCES_SEARCH=1', '--switch', 'MePref_ExpanAll_CollapseAll=1'];
process.env.KELLibraryPath = process.env.KEL_SAMPLE_MODULES || '';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// What the window shows: its markup without the signatures the patching
// keeps (they hash the data drawn), and the state of every input.
const drawn = (page) => page.evaluate(() => {
  const parts = ['dialog', 'option-dialogs'].map((id) => document.getElementById(id).cloneNode(true));
  for (const part of parts) for (const node of part.querySelectorAll('[data-sig]')) node.removeAttribute('data-sig');
  const inputs = [...document.querySelectorAll('#dialog input, #dialog select, #dialog textarea')]
    .map((input) => [input.value, input.checked, input.disabled]);
  return { markup: parts.map((part) => part.outerHTML), inputs };
});

// The widget tree of the window's current answer, as the host sends it.
const viewOf = (page) => page.evaluate(async () => {
  const headers = { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token') };
  return (await (await fetch('/api/snapshot', { headers })).json()).snapshot.view;
});

const holdsKey = (widget, key) => key in widget || (widget.children || []).some((child) => holdsKey(child, key));

describe('compact answers', () => {
  test('draw the window as whole widget trees do, through clicks, unfoldings, an older page and a search', async () => {
    const opened = await Promise.all([{}, { KEL_PREFS_FRAME_WHOLE_VIEWS: '1' }].map((env) =>
      openWindowOn(browser, freshFolder('answers-settings'), { options: STRIP, env })));
    const [compact, whole] = opened.map(({ page }) => page);
    const both = (action) => Promise.all([compact, whole].map(action));
    const same = async (after) => {
      const [ours, theirs] = await both(drawn);
      assert.deepEqual(ours, theirs, `the windows differ after ${after}`);
    };
    try {
      const [compactView, wholeView] = await both(viewOf);
      assert.ok(holdsKey(wholeView, 'arrangedWidth') && !holdsKey(compactView, 'arrangedWidth'),
        'one host answers whole widget trees, the other compact ones');
      await same('the first answer');

      // Every node of the main tree, and its first page unfolded.
      await both((page) => expandAllNodes(page.locator('[role=tree]').first()));
      const names = await compact.locator('[role=tree]').first().locator('[role=treeitem]')
        .evaluateAll((nodes) => nodes.map((node) => node.dataset.name));
      assert.ok(names.length >= 3, `nodes: ${names}`);
      for (const name of names) {
        await both(async (page) => {
          const mark = await revisionOf(page);
          await page.locator(`[role=tree] [role=treeitem][data-name="${name}"] > .row`).first().click();
          await answered(page, mark);
          const folded = page.locator('#pages > section.page[data-expanded=false] > .page-header').first();
          if (await folded.count()) {
            const unfolding = await revisionOf(page);
            await folded.click();
            await answered(page, unfolding);
          }
        });
        await same(`selecting ${name}`);
      }

      await both((page) => showPage(page, { tab: 1, node: 'Extensions', title: 'Drawing options' }));
      assert.equal(await compact.locator('.older-page input[data-widget="SampleAuthor"]').inputValue(), 'Design office');
      await same('showing the older option page');

      // A search marks what the library highlighted; clearing it takes the
      // highlights back to none, which the next patch must still tell.
      await both(async (page) => {
        const mark = await revisionOf(page);
        await page.locator('#search-field').fill('undo');
        await page.locator('#search-field').press('Enter');
        await page.waitForFunction((before) => Number(document.body.dataset.revision) >= before + 2, mark);
      });
      assert.ok(await compact.locator('#pages mark').count() > 0, 'the search marks its matches');
      await same('a search');
      await both(async (page) => {
        const mark = await revisionOf(page);
        await page.locator('#search-clear').click();
        await answered(page, mark);
      });
      assert.equal(await compact.locator('#pages mark').count(), 0, 'no mark stays once the search ends');
      await same('clearing the search');
    } finally {
      for (const { page, host } of opened) {
        await page.close();
        await host.stop();
      }
    }
  });
});
