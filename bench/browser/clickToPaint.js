// What the user waits for in Chromium on the sample installation: a tree
// click until its answer is painted, and the first load until the trees are
// painted; p50 and p99 of each. Beside each, the bare figure: the same page
// driven by the same answers served from memory (recorded in the run with
// the host), so that only the browser's own work is left.
//
//   node bench/browser/clickToPaint.js [--clicks N] [--loads N]
//
// PREFS_FRAME names the host (default: build/rel, else build/test); the test
// rig's packages come from tests/e2e (npm ci there once).
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const option = (name, fallback) => {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const clicks = option('clicks', 100);
const loads = option('loads', 20);
process.env.PREFS_FRAME ||= ['rel', 'test'].map((build) => `${root}/build/${build}/apps/prefs-frame/prefs-frame`).find(existsSync);
process.env.KEL_SAMPLE_ROOT ||= `${root}/sample`;
const { freshFolder, openBrowser, startHost } = await import(`${root}/tests/e2e/host.js`);

const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};
const figures = (values) => `p50 ${percentile(values, 0.5).toFixed(1)} ms  p99 ${percentile(values, 0.99).toFixed(1)} ms  min ${Math.min(...values).toFixed(1)} ms`;

// Milliseconds from the click on the node's row to the first frame painted
// after the page drew the answer (its revision changed).
function clickToPaint(page, node) {
  return page.evaluate((name) => new Promise((resolve) => {
    const before = document.body.dataset.revision;
    const row = document.querySelector(`[role=treeitem][data-name="${name}"] > .row`);
    const start = performance.now();
    const drawn = new MutationObserver(() => {
      if (document.body.dataset.revision === before) return;
      drawn.disconnect();
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
    });
    drawn.observe(document.body, { attributes: true, attributeFilter: ['data-revision'] });
    row.click();
  }), node);
}

// Milliseconds from the start of the navigation to the first frame painted with the trees drawn.
async function loadToPaint(page, url) {
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForSelector('[role=tree] [role=treeitem]');
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now())))));
}

// The two nodes clicked in turn: the first tree's first two rows.
async function twoNodes(page) {
  const names = await page.locator('[role=tree]').first().locator('[role=treeitem]').evaluateAll((items) => items.map((item) => item.dataset.name));
  if (names.length < 2) throw new Error('the first tree shows fewer than two nodes');
  return names.slice(0, 2);
}

// Serves the page's answers from `answers` (in the order given) instead of the host.
async function fromMemory(page, answers) {
  let next = 0;
  await page.route(/\/api\/(snapshot|event)$/, (route) => {
    const body = answers[Math.min(next, answers.length - 1)];
    next += 1;
    return route.fulfill({ status: 200, contentType: 'application/json; charset=utf-8', body });
  });
  return () => { next = 0; };
}

const host = startHost(freshFolder('bench-settings'));
const browser = await openBrowser();
try {
  const url = await host.url;
  const page = await browser.newPage();
  const recorded = [];
  page.on('response', async (response) => {
    if (/\/api\/(snapshot|event)$/.test(response.url())) recorded.push(await response.text());
  });
  const loadTimes = [];
  for (let i = 0; i < loads; i += 1) loadTimes.push(await loadToPaint(page, url));
  const nodes = await twoNodes(page);
  // The answers of one load and the clicks after it, for the bare run.
  recorded.length = 0;
  await loadToPaint(page, url);
  const clickTimes = [];
  for (let i = 0; i < clicks; i += 1) clickTimes.push(await clickToPaint(page, nodes[(i + 1) % 2]));
  const answers = [...recorded];
  const answerBytes = answers.slice(1).map((body) => body.length);

  const bare = await browser.newPage();
  const rewind = await fromMemory(bare, answers);
  const bareLoads = [];
  for (let i = 0; i < loads; i += 1) {
    rewind();
    bareLoads.push(await loadToPaint(bare, url));
  }
  rewind();
  await loadToPaint(bare, url);
  const bareClicks = [];
  for (let i = 0; i < clicks; i += 1) bareClicks.push(await clickToPaint(bare, nodes[(i + 1) % 2]));

  console.log(`Sample installation, ${clicks} clicks on ${nodes.join(' / ')}, ${loads} loads (Chromium, headless)`);
  console.log(`  click -> painted     host   ${figures(clickTimes)}`);
  console.log(`                       bare   ${figures(bareClicks)}   (the same answers from memory)`);
  console.log(`  load -> trees painted host  ${figures(loadTimes)}`);
  console.log(`                       bare   ${figures(bareLoads)}`);
  console.log(`  click answers: median ${percentile(answerBytes, 0.5)} bytes, largest ${Math.max(...answerBytes)} bytes; first load ${answers[0].length} bytes`);
} finally {
  await browser.close();
  await host.stop();
}
