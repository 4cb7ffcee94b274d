// The fields of every page in each language of the sample, in the smallest
// window the dialog is made for: each shows its whole value or choice, and
// none sticks out of its page's field column.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, artifacts, expandAllNodes, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, selectTab, showPage,
} from './host.js';

const LANGUAGES = ['English', 'French', 'German'];
// A page whose choices and values are among the widest of the sample, and
// its field with the longest value ("Encrypted (https)").
const WIDE_PAGE = { tab: 0, node: 'General', field: 'String_LibraryServerProtocol' };
// The smallest window the dialog is made for, where the field column is narrowest.
const SMALLEST = { width: 800, height: 600 };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function clickUntilNone(page, selector) {
  for (;;) {
    const closed = page.locator(selector);
    if (!(await closed.count())) return;
    const mark = await revisionOf(page);
    await closed.first().click();
    await answered(page, mark);
  }
}

// Shows a node's pages with every page and every more-options section unfolded.
async function showNode(page, tab, name) {
  await selectTab(page, tab);
  const mark = await revisionOf(page);
  await page.locator('[role=tree]').nth(tab).locator(`[role=treeitem][data-name="${name}"] > .row`).first().click();
  await answered(page, mark).catch(() => undefined);
  await clickUntilNone(page, '.page[data-expanded=false] > .page-header');
  await clickUntilNone(page, '.page[data-expanded=true] .more-button[aria-expanded=false]');
}

// What the fields of the shown pages cannot show whole, and what sticks
// out of its item's field column or the page area. A field's text is
// measured in the field's own font; a select is measured by a copy of it,
// left to its natural width, holding only the chosen option.
const layoutFaults = (page) => page.evaluate(() => {
  const faults = [];
  const pane = document.querySelector('#pages');
  const paneBox = pane.getBoundingClientRect();
  const paneRight = paneBox.left + pane.clientLeft + pane.clientWidth;
  const context = document.createElement('canvas').getContext('2d');
  const textWidth = (node, text) => {
    const style = getComputedStyle(node);
    context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    return context.measureText(text).width;
  };
  const contentWidth = (node) => {
    const style = getComputedStyle(node);
    return node.clientWidth - Number.parseFloat(style.paddingLeft) - Number.parseFloat(style.paddingRight);
  };
  const selectNeeds = (select) => {
    const copy = select.cloneNode(false);
    const chosen = select.selectedOptions[0];
    if (chosen) copy.append(chosen.cloneNode(true));
    for (const [name, value] of [['position', 'absolute'], ['visibility', 'hidden'], ['width', 'auto'], ['min-width', '0'], ['max-width', 'none']])
      copy.style.setProperty(name, value, 'important');
    select.after(copy);
    const needed = copy.getBoundingClientRect().width;
    copy.remove();
    return needed;
  };
  const where = (node) => {
    const item = node.closest('.item');
    const pageTitle = node.closest('.page')?.getAttribute('aria-label');
    return `${pageTitle} / ${item?.getAttribute('aria-label')} [${node.dataset.field || node.className || node.tagName.toLowerCase()}]`;
  };
  const visible = (node) => node.checkVisibility() && node.getClientRects().length > 0;
  for (const item of document.querySelectorAll('.page[data-expanded=true] .item')) {
    if (!visible(item)) continue;
    const column = item.querySelector(':scope > .fields');
    const label = item.querySelector(':scope > .label');
    if (label && label.scrollWidth > label.clientWidth + 1)
      faults.push(`${where(label)}: the label "${label.textContent}" is clipped (${label.scrollWidth} > ${label.clientWidth})`);
    if (!column) continue;
    const columnBox = column.getBoundingClientRect();
    if (columnBox.right > paneRight + 0.5)
      faults.push(`${where(column)}: the field column ends at ${columnBox.right}, beyond the page area (${paneRight})`);
    for (const field of column.querySelectorAll('input, select, button, label, span, .older-page')) {
      if (!visible(field) || field.closest('.choice-list, .choice-picker')) continue;
      const box = field.getBoundingClientRect();
      if (box.left < columnBox.left - 0.5 || box.right > columnBox.right + 0.5)
        faults.push(`${where(field)}: ${Math.round(box.left)}..${Math.round(box.right)} sticks out of the field column ${Math.round(columnBox.left)}..${Math.round(columnBox.right)}`);
      if (field.matches('select')) {
        const shown = field.selectedOptions[0]?.textContent || '';
        const needed = selectNeeds(field);
        if (needed > box.width + 0.5 || textWidth(field, shown) > contentWidth(field) + 0.5)
          faults.push(`${where(field)}: the choice "${shown}" is clipped (needs ${Math.round(needed)}, has ${Math.round(box.width)})`);
      } else if (field.matches('input') && !['checkbox', 'radio', 'range', 'color', 'password'].includes(field.type)) {
        const shown = field.value;
        if (field.scrollWidth > field.clientWidth + 1 || textWidth(field, shown) > contentWidth(field) + 0.5)
          faults.push(`${where(field)}: the value "${shown}" is clipped (needs ${Math.ceil(textWidth(field, shown))}, has ${contentWidth(field)})`);
      } else if (!field.matches('input') && field.scrollWidth > field.clientWidth + 1) {
        faults.push(`${where(field)}: "${field.textContent.trim()}" is clipped (${field.scrollWidth} > ${field.clientWidth})`);
      }
    }
  }
  return faults;
});

// Every node of both trees in turn: what its pages clip or let stick out.
async function faultsOfEveryPage(page) {
  const faults = [];
  for (const tab of [0, 1]) {
    await selectTab(page, tab);
    const tree = page.locator('[role=tree]').nth(tab);
    await expandAllNodes(tree);
    const names = await tree.locator('[role=treeitem]').evaluateAll((items) => items.map((item) => item.dataset.name));
    for (const name of names) {
      await showNode(page, tab, name);
      faults.push(...(await layoutFaults(page)).map((fault) => `${name}: ${fault}`));
    }
  }
  return [...new Set(faults)];
}

describe('the fields of every page', () => {
  for (const language of LANGUAGES) {
    test(`${language}, ${SMALLEST.width} x ${SMALLEST.height}: no field clips its value or choice, none sticks out of its field column`, async () => {
      const { host, page } = await openWindowOn(browser, freshFolder('layout-settings'), { options: ['--language', language] });
      try {
        await page.setViewportSize(SMALLEST);
        const faults = await faultsOfEveryPage(page);
        await showNode(page, WIDE_PAGE.tab, WIDE_PAGE.node);
        await page.locator(`.item [data-field="${WIDE_PAGE.field}"]`).scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(artifacts, `layout-${WIDE_PAGE.node}-${language}.png`) });
        assert.deepEqual(faults, [], `${language}, ${faults.length} faults:\n${faults.join('\n')}`);
      } finally {
        await page.close();
        await host.stop();
      }
    });
  }
});

describe('a text field while the user types', () => {
  test('grows with the typed text up to its field column, and keeps its own width for a short one', async () => {
    const { host, page } = await openWindowOn(browser, freshFolder('layout-typing'));
    try {
      await page.setViewportSize(SMALLEST);
      const diagnostics = await showPage(page, { tab: 0, node: 'Performance', title: 'Diagnostics' });
      const input = itemOf(diagnostics, 'Session label').locator('input');
      const measure = () => input.evaluate((field) => {
        const column = field.closest('.fields').getBoundingClientRect();
        return { width: field.getBoundingClientRect().width, right: field.getBoundingClientRect().right, columnRight: column.right,
          clipped: field.scrollWidth > field.clientWidth + 1 };
      });
      await input.fill('A');
      const short = await measure();
      assert.equal(short.width, 100, 'a short text leaves the control its own width');
      await input.fill('Workstation of the drawing office, second floor');
      const longer = await measure();
      assert.ok(longer.width > short.width && !longer.clipped, `the field grew to the typed text: ${JSON.stringify(longer)}`);
      await input.fill('W'.repeat(200));
      const longest = await measure();
      assert.ok(longest.right <= longest.columnRight + 0.5, `the field stops at its column: ${JSON.stringify(longest)}`);
    } finally {
      await page.close();
      await host.stop();
    }
  });
});
