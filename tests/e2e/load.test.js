// Loading the window: the first snapshot is asked once, by the page's head,
// and the trees are drawn before the rest of the window has loaded, which
// then draws every answer whole, a click made meanwhile included.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { freshFolder, openBrowser, startHost } from './host.js';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const isSnapshot = (request) => new URL(request.url()).pathname === '/api/snapshot';
const wholeWindow = (page) => page.waitForSelector('body[data-revision] [role=tree] [role=treeitem]');

// What the window shows: the selected nodes, the trees' rows, the pages
// and the toolbar.
const shown = (page) => page.evaluate(() => ({
  selected: [...document.querySelectorAll('[role=treeitem][aria-selected=true]')].map((item) => item.dataset.name),
  rows: [...document.querySelectorAll('[role=treeitem]')].map((item) => item.dataset.key),
  pages: [...document.querySelectorAll('#pages .page')].map((page) => page.getAttribute('aria-label')),
  toolbar: [...document.querySelectorAll('#toolbar button')].map((button) => button.textContent),
}));

async function withHost(run) {
  const host = startHost(freshFolder('load-settings'));
  const page = await browser.newPage();
  try {
    await run(page, await host.url);
  } finally {
    await page.close();
    assert.equal(await host.stop(), 0, `the host ends cleanly:\n${host.output.stderr}`);
  }
}

describe('loading the window', () => {
  test('asks for the first snapshot once, with the token, and lists every module for the browser to fetch at once', async () => {
    await withHost(async (page, url) => {
      const asked = [];
      page.on('request', (request) => { if (isSnapshot(request)) asked.push(request.headers()['x-kel-token']); });
      await page.goto(url);
      await wholeWindow(page);
      const token = new URL(url).searchParams.get('token');
      assert.deepEqual(asked, [token], 'one snapshot for the load, asked with the run\'s token');
      const first = await shown(page);
      assert.ok(first.rows.length > 1 && first.pages.length > 0 && first.toolbar.length > 0, JSON.stringify(first));

      // A module left off the lists would be found only once the module
      // importing it had come, one import level after another.
      const modules = await page.evaluate(() => ({
        fetched: performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith('.js'))
          .map((entry) => `${new URL(entry.name).pathname} ${entry.responseStatus}`).sort(),
        listed: [...document.querySelectorAll('link[rel=modulepreload], script[type=module]')]
          .map((link) => `${new URL(link.href || link.src).pathname} 200`).sort(),
      }));
      assert.deepEqual(modules.fetched, modules.listed);
    });
  });

  test('tells when the first snapshot cannot be had', async () => {
    await withHost(async (page, url) => {
      await page.route(/\/api\/snapshot$/, (route) => route.abort('connectionrefused'));
      await page.goto(url);
      const box = page.locator('#messages');
      await box.waitFor();
      assert.match(await box.textContent(), /^The host does not answer: /);
      assert.equal(await box.getAttribute('class'), 'messages error');
    });
  });

  test('draws the trees before the rest of the window, and a click made then as a whole window would', async () => {
    await withHost(async (page, url) => {
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route(/\/windowView\.js$/, async (route) => { await held; await route.continue(); });
      await page.goto(url, { waitUntil: 'commit' });
      const rows = page.locator('[role=tree]:not([hidden]) [role=treeitem]');
      await rows.first().waitFor();
      const early = await page.evaluate(() => ({
        revision: document.body.dataset.revision, pages: document.querySelector('#pages').children.length,
        toolbar: document.querySelector('#toolbar').children.length,
      }));
      assert.deepEqual(early, { revision: undefined, pages: 0, toolbar: 0 }, 'only the trees are drawn yet');

      const names = await rows.evaluateAll((items) => items.map((item) => item.dataset.name));
      const target = names[1];
      const [answer] = await Promise.all([
        page.waitForResponse((response) => response.url().endsWith('/api/event')),
        rows.nth(1).locator(':scope > .row').click(),
      ]);
      const { revision } = await answer.json();
      await page.waitForFunction((name) => document.querySelector(`[role=treeitem][data-name="${name}"]`)
        ?.getAttribute('aria-selected') === 'true', target);
      assert.equal(await page.evaluate(() => document.body.dataset.revision), undefined, 'the click is shown in the trees first');

      release();
      await page.waitForFunction((expected) => document.body.dataset.revision === String(expected), revision);
      const afterClick = await shown(page);
      assert.deepEqual(afterClick.selected.slice(0, 1), [target]);

      // The same click on a window of another host that loaded whole before it.
      await withHost(async (whole, wholeUrl) => {
        await whole.goto(wholeUrl);
        await wholeWindow(whole);
        const before = Number(await whole.evaluate(() => document.body.dataset.revision));
        await whole.locator(`[role=tree]:not([hidden]) [role=treeitem][data-name="${target}"] > .row`).click();
        await whole.waitForFunction((mark) => Number(document.body.dataset.revision) > mark, before);
        assert.deepEqual(await shown(whole), afterClick);
      });
    });
  });
});
