// The window without a mouse: arrow keys select tree nodes, the selected
// node is the tree's Tab stop, the focus ring shows, and an accessibility
// audit of every page of the sample finds nothing serious.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { answered, artifacts, freshFolder, openBrowser, openWindowOn, revisionOf } from './host.js';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function withWindow(work) {
  const { host, page } = await openWindowOn(browser, freshFolder('keyboard-settings'));
  try {
    return await work(page);
  } finally {
    await page.close();
    assert.equal(await host.stop(), 0, 'the host ends cleanly');
  }
}

const selectedName = (page) => page.evaluate(() => document.querySelector('[role=tree]:not([hidden]) [role=treeitem][aria-selected=true]')?.dataset.name);
const focusedName = (page) => page.evaluate(() => document.activeElement?.closest('[role=treeitem]')?.dataset.name);

// The serious and critical findings of the audit of what the window shows now.
async function audit(page) {
  const results = await page.evaluate(async () => window.axe.run(document, { resultTypes: ['violations'] }));
  return results.violations.filter((violation) => ['serious', 'critical'].includes(violation.impact))
    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).slice(0, 3).join(', ')}`);
}

describe('the keyboard', () => {
  test('arrow keys select the node they move to and show its pages; the selected node is the Tab stop', async () => {
    await withWindow(async (page) => {
      const tree = page.locator('[role=tree]:not([hidden])');
      await tree.locator('[role=treeitem]').first().focus();
      let mark = await revisionOf(page);
      await page.keyboard.press('ArrowDown');
      mark = await answered(page, mark);
      const moved = await focusedName(page);
      await page.waitForFunction((name) => document.querySelector(`[role=tree]:not([hidden]) [role=treeitem][data-name="${name}"]`)?.getAttribute('aria-selected') === 'true', moved);
      assert.equal(await selectedName(page), moved, 'the node moved to is selected');
      assert.ok(await page.locator('.page').count() > 0, 'its pages are shown');

      const tabStops = await page.evaluate(() => [...document.querySelectorAll('[role=tree]:not([hidden]) [role=treeitem][tabindex="0"]')].map((item) => item.dataset.name));
      assert.deepEqual(tabStops, [moved], 'the selected node is the only Tab stop of the tree');
      const ring = await page.evaluate(() => {
        const row = document.activeElement.querySelector('.row');
        const style = getComputedStyle(row);
        return { width: parseFloat(style.outlineWidth), style: style.outlineStyle };
      });
      assert.ok(ring.width >= 2 && ring.style === 'solid', `a clearly visible focus ring: ${JSON.stringify(ring)}`);
      await page.screenshot({ path: path.join(artifacts, 'keyboard-selected.png') });
    });
  });

  test('the first Tab stop of a fresh window is the selected tree node', async () => {
    await withWindow(async (page) => {
      await page.waitForFunction(() => document.querySelector('[role=tree]:not([hidden]) [role=treeitem][aria-selected=true]'));
      await page.evaluate(() => document.activeElement?.blur());
      await page.keyboard.press('Tab');
      assert.equal(await focusedName(page), await selectedName(page));
    });
  });

  test('the accessibility audit of every page of the sample finds no serious violation', async () => {
    await withWindow(async (page) => {
      await page.addScriptTag({ content: axeSource });
      const findings = [];
      const tabs = await page.locator('[role=tab]').count();
      for (let tab = 0; tab < tabs; tab += 1) {
        let mark = await revisionOf(page);
        if ((await page.locator('[role=tab]').nth(tab).getAttribute('aria-selected')) !== 'true') {
          await page.locator('[role=tab]').nth(tab).click();
          mark = await answered(page, mark);
        }
        const names = await page.locator('[role=tree]:not([hidden]) [role=treeitem]').evaluateAll((items) => items.map((item) => item.dataset.key));
        for (const key of names) {
          await page.locator(`[role=treeitem][data-key="${key}"] > .row`).click();
          mark = await answered(page, mark);
          for (;;) {
            const closed = page.locator('.page[data-expanded=false] > .page-header');
            if (!(await closed.count())) break;
            await closed.first().click();
            mark = await answered(page, mark);
          }
          for (const finding of await audit(page)) findings.push(`${key}: ${finding}`);
        }
      }
      assert.deepEqual(findings, []);
    });
  });
});
